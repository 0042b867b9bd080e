#include "settings/TMXXMLElement.h"

#include "model/TMXConstants.h"
#include "model/TMXXmlNode.h"
#include "settings/TMXSettingsConstants.h"

#include <pugixml.hpp>

TMXXMLElement::TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
    : m_document(std::move(document)), m_node(node)
{ }

TMXXMLElement TMXXMLElement::parseDocument(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > TMXSettings::kMaximumDocumentSize)
        return {};
    auto document = std::make_shared<pugi::xml_document>();
    // The default options: predefined entities and character references only, no DOCTYPE processing.
    const pugi::xml_parse_result result
        = document->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default);
    if (!result)
        return {};
    const pugi::xml_node root = document->document_element();
    // Groups and dialogs are built by recursion over the tree.
    if (!root || !TMXXmlNode::isNestedWithin(root, TMX::kMaximumDocumentDepth))
        return {};
    return TMXXMLElement(document, root.internal_object());
}

pugi::xml_node TMXXMLElement::node() const
{
    return pugi::xml_node(m_node);
}

TMXXMLElement TMXXMLElement::wrap(const pugi::xml_node& node) const
{
    return node ? TMXXMLElement(m_document, node.internal_object()) : TMXXMLElement();
}

QString TMXXMLElement::name() const
{
    return isNull() ? QString() : QString::fromUtf8(node().name());
}

bool TMXXMLElement::hasAttribute(const QString& name) const
{
    return !isNull() && node().attribute(name.toUtf8().constData());
}

QString TMXXMLElement::attribute(const QString& name) const
{
    if (isNull())
        return {};
    const pugi::xml_attribute attribute = node().attribute(name.toUtf8().constData());
    return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

QMap<QString, QString> TMXXMLElement::attributes() const
{
    QMap<QString, QString> values;
    if (isNull())
        return values;
    for (const pugi::xml_attribute& attribute : node().attributes())
        values.insert(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
    return values;
}

void TMXXMLElement::setAttribute(const QString& name, const QString& value) const
{
    if (isNull())
        return;
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = node().attribute(key.constData());
    if (!attribute)
        attribute = node().append_attribute(key.constData());
    attribute.set_value(value.toUtf8().constData());
}

QString TMXXMLElement::textContent() const
{
    if (isNull())
        return {};
    return TMXXmlNode::textOf(node());
}

bool TMXXMLElement::hasChildElements() const
{
    return !isNull()
        && node().find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
}

QList<TMXXMLElement> TMXXMLElement::childElements() const
{
    QList<TMXXMLElement> children;
    if (isNull())
        return children;
    for (const pugi::xml_node& child : node().children()) {
        if (child.type() == pugi::node_element)
            children.append(wrap(child));
    }
    return children;
}

QList<TMXXMLElement> TMXXMLElement::childElements(const QString& name) const
{
    QList<TMXXMLElement> children;
    if (isNull())
        return children;
    const QByteArray key = name.toUtf8();
    for (const pugi::xml_node& child : node().children(key.constData()))
        children.append(wrap(child));
    return children;
}

TMXXMLElement TMXXMLElement::firstChildElement(const QString& name) const
{
    return isNull() ? TMXXMLElement() : wrap(node().child(name.toUtf8().constData()));
}

TMXXMLElement TMXXMLElement::elementAtPath(const QString& path) const
{
    TMXXMLElement element = *this;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        element = element.firstChildElement(component);
        if (element.isNull())
            break;
    }
    return element;
}

TMXXMLElement TMXXMLElement::documentElement() const
{
    return m_document ? wrap(m_document->document_element()) : TMXXMLElement();
}
