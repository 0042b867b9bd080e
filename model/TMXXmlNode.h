#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
struct xml_parse_result;
} // namespace pugi

// The attributes of one element, name to value.
using TMXXmlAttributes = QMap<QString, QString>;

// One node (element or text) of a parsed device document. It keeps its document alive, so it stays valid
// after the parser that produced it is gone. A default-constructed node is null.
class TMXXmlNode
{
public:
    TMXXmlNode() = default;
    TMXXmlNode(std::shared_ptr<const pugi::xml_document> document, const pugi::xml_node& node);

    bool isNull() const;
    bool isElement() const;
    // The element's name; empty for a text node.
    QString name() const;
    // The text of the node and all its descendants, joined.
    QString stringValue() const;
    static QString textOf(const pugi::xml_node& node);
    TMXXmlAttributes attributes() const;
    // Every child node, text nodes included.
    QList<TMXXmlNode> children() const;
    // The child elements of that name, in document order.
    QList<TMXXmlNode> childElements(const QString& name) const;

    // TMXXmlDocument's, for the parsers that hold their documents in Qt's bytes.
    static bool isNestedWithin(const pugi::xml_node& top, int limit);
    static std::shared_ptr<pugi::xml_document> loadDocument(
        const QByteArray& bytes, pugi::xml_parse_result* result);

private:
    pugi::xml_node node() const;

    std::shared_ptr<const pugi::xml_document> m_document;
    pugi::xml_node_struct* m_node = nullptr;
};
