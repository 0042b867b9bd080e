#include "model/TMXXmlNode.h"

#include "model/TMXConstants.h"

#include <pugixml.hpp>

namespace {

// Iterative, so that a deeply nested document cannot exhaust the stack.
void appendText(const pugi::xml_node& top, QByteArray& text)
{
    pugi::xml_node node = top;
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top)
            break;
        node = node.next_sibling();
    }
}

} // namespace

bool TMXXmlNode::isNestedWithin(const pugi::xml_node& top, int limit)
{
    pugi::xml_node node = top;
    int depth = top.type() == pugi::node_element ? 1 : 0;
    while (node) {
        if (depth > limit)
            return false;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            depth += child.type() == pugi::node_element ? 1 : 0;
            continue;
        }
        while (node && node != top && !node.next_sibling()) {
            depth -= node.type() == pugi::node_element ? 1 : 0;
            node = node.parent();
        }
        if (!node || node == top)
            break;
        depth -= node.type() == pugi::node_element ? 1 : 0;
        node = node.next_sibling();
        depth += node.type() == pugi::node_element ? 1 : 0;
    }
    return true;
}

TMXXmlNode::TMXXmlNode(std::shared_ptr<const pugi::xml_document> document, const pugi::xml_node& node)
    : m_document(std::move(document)), m_node(node.internal_object())
{ }

pugi::xml_node TMXXmlNode::node() const
{
    return pugi::xml_node(m_node);
}

bool TMXXmlNode::isNull() const
{
    return !m_node;
}

bool TMXXmlNode::isElement() const
{
    return node().type() == pugi::node_element;
}

QString TMXXmlNode::name() const
{
    return isElement() ? QString::fromUtf8(node().name()) : QString();
}

QString TMXXmlNode::stringValue() const
{
    return textOf(node());
}

QString TMXXmlNode::textOf(const pugi::xml_node& node)
{
    QByteArray text;
    appendText(node, text);
    return QString::fromUtf8(text);
}

TMXXmlAttributes TMXXmlNode::attributes() const
{
    TMXXmlAttributes attributes;
    for (const pugi::xml_attribute& attribute : node().attributes()) {
        const QString name = QString::fromUtf8(attribute.name());
        if (!attributes.contains(name))
            attributes.insert(name, QString::fromUtf8(attribute.value()));
    }
    return attributes;
}

QList<TMXXmlNode> TMXXmlNode::children() const
{
    QList<TMXXmlNode> nodes;
    for (const pugi::xml_node& child : node().children())
        if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata
            || child.type() == pugi::node_cdata)
            nodes.append(TMXXmlNode(m_document, child));
    return nodes;
}

QList<TMXXmlNode> TMXXmlNode::childElements(const QString& name) const
{
    QList<TMXXmlNode> nodes;
    const QByteArray wanted = name.toUtf8();
    for (const pugi::xml_node& child : node().children(wanted.constData()))
        if (child.type() == pugi::node_element)
            nodes.append(TMXXmlNode(m_document, child));
    return nodes;
}

std::shared_ptr<pugi::xml_document> TMXXmlNode::loadDocument(
    const QByteArray& bytes, pugi::xml_parse_result* result)
{
    if (bytes.isEmpty() || bytes.size() > TMX::kMaximumDocumentSize)
        return nullptr;
    auto document = std::make_shared<pugi::xml_document>();
    // The default options read no DOCTYPE into the tree and expand no entity but the predefined ones.
    *result = document->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default);
    return document;
}

std::shared_ptr<pugi::xml_document> TMXXmlNode::loadWholeDocument(const QByteArray& bytes)
{
    pugi::xml_parse_result result;
    auto document = loadDocument(bytes, &result);
    if (!document || result.status != pugi::status_ok
        || !isNestedWithin(*document, TMX::kMaximumDocumentDepth))
        return nullptr;
    return document;
}
