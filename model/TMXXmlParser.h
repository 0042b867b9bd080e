#pragma once

#include "model/TMXXmlNode.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>

// Element paths into the device documents, two ways.
//
// As an object, over a streaming read of the whole document: the attributes of the element that a full path
// from the root names, and the "ID" to "STRING" entries below such elements. The read stops at the first
// error, as a conforming reader does (a start tag cut off, a second root element, an attribute given twice,
// an element nested deeper than TMX::kMaximumDocumentDepth), and answers from the elements read whole before
// it. One thread at a time.
//
// As class operations, over a parsed tree: the first element that a path relative to a given element
// reaches, its attributes or its child nodes. Free of state.
class TMXXmlParser
{
public:
    TMXXmlParser();
    ~TMXXmlParser();
    TMXXmlParser(const TMXXmlParser&) = delete;
    TMXXmlParser& operator=(const TMXXmlParser&) = delete;

    // The document that the questions below read; call once. A null or oversized document answers nothing.
    void setXMLData(const QByteArray& data);
    // The attributes of the last element whose chain of names from the root equals path ("Root/Child").
    std::optional<TMXXmlAttributes> getDictionaryForPath(const QString& path);
    // "ID" to "STRING" of every element at path that has both, plus the "Value" of a "ScannerType" and
    // "UIType" element and the "MultiTonerID" of a "Capabilities" element there. Stores the IDs in document
    // order under the user default "PopupItemSequence" and the attributes of an entry "SIZE_CUSTOM" under
    // "CustomSize". Nothing only when there is no document or no path.
    std::optional<TMXXmlAttributes> getContentsForPath(const QString& path);
    // The open elements are exactly the path asked for.
    bool isPathReached() const;

    // Class form. Paths are relative to the given element; only the first element of each name is followed.
    static std::optional<TMXXmlAttributes> getAttributesFromXML(
        const TMXXmlNode& element, const QString& path);
    // The reached element's child nodes, text nodes included.
    static std::optional<QList<TMXXmlNode>> getAttributesArrayFromXML(
        const TMXXmlNode& element, const QString& path);
    // The reached element itself; null when the path leads nowhere.
    static TMXXmlNode getElemetsArrayFromXML(const TMXXmlNode& element, const QString& path);
    // The element that path reaches from the root of the document; null when nothing does or the bytes hold
    // no element. Like the original platform's tidy parse, a document cut short keeps what was read.
    static TMXXmlNode getElementForPath(const QString& path, const QByteArray& xmlData);
    // The root element of the document read the same forgiving way; null when the bytes hold no element or
    // nest deeper than TMX::kMaximumDocumentDepth.
    static TMXXmlNode documentElement(const QByteArray& xmlData);
    // The root element of a well-formed document; null for anything malformed (a second root element and
    // an attribute given twice included), nested deeper than TMX::kMaximumDocumentDepth or oversized.
    static TMXXmlNode strictDocumentElement(const QByteArray& xmlData);

private:
    struct Document;

    void parse();
    void didStartElementNamespaceURIQualifiedNameAttributes(
        const QString& elementName, const TMXXmlAttributes& attributes);
    void didEndElementNamespaceURIQualifiedName(const QString& elementName);

    std::unique_ptr<Document> m_xmlParser;
    QStringList m_pathComponents;
    QStringList m_currentPath;
    std::optional<TMXXmlAttributes> m_resultDictionary;
    std::optional<TMXXmlAttributes> m_contentDictionary;
    std::optional<QStringList> m_itemSequenceArray;
};
