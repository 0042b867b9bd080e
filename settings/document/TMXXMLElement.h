#pragma once

#include "settings/document/TMXDocumentLimits.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>

#include <initializer_list>
#include <iterator>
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
    bool nameEndsWith(QLatin1String suffix) const;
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
    class Children;
    // The child elements in document order (only those of the name, given one), walked in place.
    Children childElements() const;
    Children childElements(QLatin1String name) const;
    Children childElements(const QString& name) const;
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
    // The element becomes the first child element of parent, or the next sibling element after itself, of the
    // name when there is one; null when none.
    void moveToFirstChildOf(pugi::xml_node_struct* parent, QLatin1String name);
    void moveToNextSibling(QLatin1String name);
    // The name's text in the document, read once: a walk has read it already, and models ask again and again.
    const char* nameText() const;

    std::shared_ptr<pugi::xml_document> m_document;
    pugi::xml_node_struct* m_node = nullptr;
    // Null until read; names never change in the document.
    mutable const char* m_name = nullptr;
};

// The child elements of one element, read from the document as the loop goes rather than listed first: a
// model of thousands of settings walks every element once and makes no list on the way. The element a loop
// sees is one object moved from sibling to sibling; copy it to keep it. The range keeps the document alive
// by itself, so it may come from a temporary element.
class TMXXMLElement::Children
{
public:
    class Iterator
    {
    public:
        using value_type = TMXXMLElement;
        using difference_type = std::ptrdiff_t;
        using reference = const TMXXMLElement&;
        using pointer = const TMXXMLElement*;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        reference operator*() const { return m_element; }
        pointer operator->() const { return &m_element; }
        Iterator& operator++()
        {
            m_element.moveToNextSibling(m_name);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_element.m_node == other.m_element.m_node; }

    private:
        friend class Children;
        Iterator(TMXXMLElement element, QLatin1String name) : m_element(std::move(element)), m_name(name) { }

        TMXXMLElement m_element;
        QLatin1String m_name;
    };

    Iterator begin() const
    {
        TMXXMLElement first(m_parent.m_document, nullptr);
        first.moveToFirstChildOf(m_parent.m_node, m_name);
        return Iterator(std::move(first), m_name);
    }
    Iterator end() const { return {}; }
    bool isEmpty() const { return begin() == end(); }
    qsizetype size() const { return std::distance(begin(), end()); }
    // The first child; null when there is none.
    TMXXMLElement first() const
    {
        const Iterator found = begin();
        return found == end() ? TMXXMLElement() : *found;
    }

private:
    friend class TMXXMLElement;
    Children(const TMXXMLElement& parent, QLatin1String name) : m_parent(parent), m_name(name) { }
    Children(const TMXXMLElement& parent, QByteArray name)
        : m_parent(parent), m_ownedName(std::move(name)), m_name(m_ownedName.constData(), m_ownedName.size())
    { }

    TMXXMLElement m_parent;
    // The name when it was given as a QString; m_name points into it (its data stays where it is on a move).
    QByteArray m_ownedName;
    // Null: every child element.
    QLatin1String m_name;
};
