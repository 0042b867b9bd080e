/*
 * Wraps a pugixml node as a value for Qt code, decoding names, values and text from UTF-8 on each
 * call. The object stores the shared document and pugixml's raw node pointer, and node() rebuilds
 * the pugixml handle from that pointer. Nodes returned by children and childElements share the
 * same document, so holding one of them keeps the whole tree in memory.
 */
#include "model/TMXXmlNode.h"

#include "model/TMXXmlDocument.h"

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
        // Without the stop at top, the text of the siblings that follow it would be added too.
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
    return TMXXmlDocument::isNestedWithin(top, limit);
}

// node must belong to document, because m_node is a bare pointer that only this shared ownership
// keeps valid.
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
        // The first of two attributes with the same name wins; a plain insert would keep the last.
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
    // Held in a variable because the range below keeps the bare pointer while it is iterated.
    const QByteArray wanted = name.toUtf8();
    for (const pugi::xml_node& child : node().children(wanted.constData()))
        if (child.type() == pugi::node_element)
            nodes.append(TMXXmlNode(m_document, child));
    return nodes;
}

std::shared_ptr<pugi::xml_document> TMXXmlNode::loadDocument(
    const QByteArray& bytes, pugi::xml_parse_result* result)
{
    return TMXXmlDocument::load(std::string_view(bytes.constData(), size_t(bytes.size())), result);
}
