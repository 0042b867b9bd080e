#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The supplies-order link that a device names in its status document, and the check that every web address
// from a device or a file passes before the browser sees it.
class TMXTonerOrderLink
{
public:
    // The text of the first "URL/TonerOrder" element below the document's root; null when the document is
    // missing or malformed or has no such text.
    static QString tonerOrderText(const QByteArray& gxXMLData);
    // The text with every blank (U+0020) removed, as a URL when it is http or https with a host; an invalid
    // URL for anything else (other schemes, no host, an empty text).
    static QUrl webAddress(const QString& text);
    // Opens webAddress(text) in the default browser; false when the text is no such address.
    static bool open(const QString& text);
};
