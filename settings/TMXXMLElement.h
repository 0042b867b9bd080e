#pragma once

#include "settings/TMXDocumentLimits.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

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
    // The first child element of that name; null when there is none.
    TMXXMLElement firstChildElement(const QString& name) const;
    // The element that path ("A/B/C", each the first child element of that name) reaches; null when none.
    TMXXMLElement elementAtPath(const QString& path) const;
    TMXXMLElement documentElement() const;

    friend bool operator==(const TMXXMLElement& a, const TMXXMLElement& b) { return a.m_node == b.m_node; }

private:
    TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node);
    pugi::xml_node node() const;
    TMXXMLElement wrap(const pugi::xml_node& node) const;

    std::shared_ptr<pugi::xml_document> m_document;
    pugi::xml_node_struct* m_node = nullptr;
};
