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

    // True when no element lies more than limit levels deep, top counting as level 1. Judged without
    // recursion, so that code which recurses over the tree afterwards can rely on it.
    static bool isNestedWithin(const pugi::xml_node& top, int limit);
    // The one way a device or settings document is parsed: null for an empty document or one over
    // TMX::kMaximumDocumentSize; never loads a DTD nor expands an entity but the predefined ones and
    // character references. result receives the parse's outcome: a document cut short keeps what was read.
    static std::shared_ptr<pugi::xml_document> loadDocument(
        const QByteArray& bytes, pugi::xml_parse_result* result);
    // Parsed without error and nested no deeper than TMX::kMaximumDocumentDepth; null otherwise.
    static std::shared_ptr<pugi::xml_document> loadWholeDocument(const QByteArray& bytes);

private:
    pugi::xml_node node() const;

    std::shared_ptr<const pugi::xml_document> m_document;
    pugi::xml_node_struct* m_node = nullptr;
};
