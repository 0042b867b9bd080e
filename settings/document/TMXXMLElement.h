#pragma once

#include "settings/document/TMXDocumentLimits.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
} // namespace pugi

// One element of a parsed settings document. It shares ownership of its document, so the document lives
// as long as any of its elements, and writes go into that live document. A default-constructed element is
// null; every question on a null element answers nothing. Main thread only once handed over.
class TMXXMLElement
{
public:
    TMXXMLElement() = default;

    // The document element of a well-formed document within the size, depth and element-count limits of
    // TMXDocumentLimits; null for anything else, with the reason in refusal. Entities beyond the predefined
    // ones and DTDs are never expanded.
    static TMXXMLElement parseDocument(const QByteArray& bytes, TMXDocumentRefusal* refusal = nullptr);

    // The position of the first character that XML 1.0 cannot carry, not even as a reference (a control
    // character other than tab, line feed and carriage return, a lone surrogate, U+FFFE, U+FFFF); -1 when
    // there is none.
    static qsizetype firstUnwritableCharacter(const QString& text);
    // The text as an attribute value: the predefined entities for & < > ", references for tab, line feed
    // and carriage return (which a reader would otherwise turn into blanks); null when the text holds a
    // character XML cannot carry.
    static QString escapedAttributeValue(const QString& text);

    bool isNull() const { return m_node == nullptr; }
    QString name() const;
    // The same questions for a name known in advance, without converting it (a model reads thousands).
    bool isNamed(QLatin1String name) const;
    bool hasAttribute(QLatin1String name) const;
    QString attribute(QLatin1String name) const;
    // The value's UTF-8 text in the live document, valid until the value is changed; null when absent.
    const char* rawAttribute(QLatin1String name) const;
    // The attribute's value equals the text.
    bool attributeIs(QLatin1String name, QLatin1String value) const;
    // Several attributes in one pass over the element's: each named one's value goes where it points, null
    // for one that is absent.
    void readAttributes(std::initializer_list<std::pair<QLatin1String, QString*>> wanted) const;
    // The same for the values' UTF-8 texts in the live document (valid until a value is changed).
    void readRawAttributes(std::initializer_list<std::pair<QLatin1String, const char**>> wanted) const;
    bool hasAttribute(const QString& name) const;
    // The value; null when the attribute is absent.
    QString attribute(const QString& name) const;
    QMap<QString, QString> attributes() const;
    // Changes the attribute in the live document (adds it when absent).
    void setAttribute(const QString& name, const QString& value) const;
    // The text of the element and all its descendants, joined.
    QString textContent() const;
    bool hasChildElements() const;
    QList<TMXXMLElement> childElements() const;
    QList<TMXXMLElement> childElements(const QString& name) const;
    QList<TMXXMLElement> childElements(QLatin1String name) const;
    // The first child element of that name; null when there is none.
    TMXXMLElement firstChildElement(const QString& name) const;
    TMXXMLElement firstChildElement(QLatin1String name) const;
    // The element that path ("A/B/C", each the first child element of that name) reaches; null when none.
    TMXXMLElement elementAtPath(const QString& path) const;
    TMXXMLElement documentElement() const;

    friend bool operator==(const TMXXMLElement& a, const TMXXMLElement& b) { return a.m_node == b.m_node; }

private:
    TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node);
    pugi::xml_node node() const;
    TMXXMLElement wrap(const pugi::xml_node& node) const;
    QList<TMXXMLElement> childElementsNamed(const char* name) const;

    std::shared_ptr<pugi::xml_document> m_document;
    pugi::xml_node_struct* m_node = nullptr;
};
