/*
 * Looks up status texts and device capabilities in an XML document that is parsed anew on each
 * call. Both status queries go through matchingEntry, which walks the entries of the single Status
 * element in order, has getMaskAndStatusCode turn each into a mask and expected bytes, and stops
 * at the first that compareStatusCode accepts. The tray and paper-size queries read element
 * attributes directly and need no matching.
 */
#include "model/TMXGxXMLParser.h"

#include "model/TMXXmlParser.h"

namespace {

const QString kStatusElement = QStringLiteral("Status");
const QString kMaskElement = QStringLiteral("Mask");

// Without a single mask of its own an entry is matched on bytes 1 to 3 only; the flags in byte 0
// and the toner bytes 4 to 7 are ignored.
constexpr TMXPrinter::StatusBytes kDefaultMask {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    // Lower-case digits end up here too, so a pair such as "ff" converts to 0.
    return -1;
}

// The first status entry of the document that matches the bytes; null when none does.
TMXXmlNode matchingEntry(const TMXPrinter::StatusBytes& status, const QByteArray& xmlData)
{
    const TMXXmlNode root = TMXXmlParser::strictDocumentElement(xmlData);
    if (root.isNull())
        return {};
    const QList<TMXXmlNode> statusElements = root.childElements(kStatusElement);
    // None or several Status elements under the root give no match at all, rather than a search
    // through the first.
    if (statusElements.size() != 1)
        return {};
    // Order matters: an entry with a wide mask hides a later, more specific one that would also
    // match.
    for (const TMXXmlNode& entry : statusElements.first().children()) {
        if (!entry.isElement())
            continue;
        TMXPrinter::StatusBytes mask;
        TMXPrinter::StatusBytes expected;
        GxXMLRoutines::getMaskAndStatusCode(entry, mask, expected);
        if (GxXMLRoutines::compareStatusCode(mask, expected, status))
            return entry;
    }
    return {};
}

} // namespace

namespace GxXMLRoutines {

uint8_t convertHexStringToChar(const QString& pair)
{
    if (pair.size() != 2)
        return 0;
    const int high = hexDigit(pair[0]);
    const int low = hexDigit(pair[1]);
    // "3F" gives 3 << 4 | 15 = 63; one bad digit makes the whole byte 0.
    return high < 0 || low < 0 ? 0 : static_cast<uint8_t>(high << 4 | low);
}

TMXPrinter::StatusBytes convertByteStringToBinary(const QString& pairs)
{
    qsizetype first = 0;
    qsizetype last = pairs.size();
    auto isBracket = [](QChar c) { return c == QLatin1Char('[') || c == QLatin1Char(']'); };
    // Only the outer brackets go, so "[00][FF]" becomes "00][FF", which the split at "][" turns
    // into "00" and "FF".
    while (first < last && isBracket(pairs[first]))
        ++first;
    while (last > first && isBracket(pairs[last - 1]))
        --last;
    TMXPrinter::StatusBytes bytes {};
    const QStringList pieces = pairs.mid(first, last - first).split(QStringLiteral("]["));
    for (qsizetype i = 0; i < pieces.size() && i < qsizetype(bytes.size()); ++i)
        bytes[i] = convertHexStringToChar(pieces[i]);
    return bytes;
}

void getMaskAndStatusCode(
    const TMXXmlNode& entry, TMXPrinter::StatusBytes& mask, TMXPrinter::StatusBytes& status)
{
    const QList<TMXXmlNode> masks = entry.childElements(kMaskElement);
    const QList<TMXXmlNode> statuses = entry.childElements(kStatusElement);
    mask = masks.size() == 1 ? convertByteStringToBinary(masks.first().stringValue()) : kDefaultMask;
    status = statuses.size() == 1 ? convertByteStringToBinary(statuses.first().stringValue())
                                  : TMXPrinter::StatusBytes {};
}

bool compareStatusCode(
    const TMXPrinter::StatusBytes& mask, const TMXPrinter::StatusBytes& a, const TMXPrinter::StatusBytes& b)
{
    // Bits cleared in the mask do not count: with mask 0x04, the bytes 0x04 and 0x06 agree, as
    // both leave 0x04.
    for (size_t i = 0; i < mask.size(); ++i)
        if ((mask[i] & a[i]) != (mask[i] & b[i]))
            return false;
    return true;
}

} // namespace GxXMLRoutines

QString TMXGxXMLParser::getStatusForStatusCode(const StatusBytes& status, const QByteArray& xmlData)
{
    const TMXXmlNode entry = matchingEntry(status, xmlData);
    return entry.isNull() ? QString() : entry.attributes().value(QStringLiteral("STRING"), QString());
}

QString TMXGxXMLParser::getStatusNodeStatusCode(const StatusBytes& status, const QByteArray& xmlData)
{
    const TMXXmlNode entry = matchingEntry(status, xmlData);
    if (entry.isNull())
        return {};
    const TMXXmlAttributes attributes = entry.attributes();
    const auto help = attributes.constFind(QStringLiteral("GeneralMSG"));
    return help != attributes.cend() ? *help : entry.name();
}

bool TMXGxXMLParser::getTraySensorInformation(const QByteArray& xmlData)
{
    const TMXXmlNode root = TMXXmlParser::strictDocumentElement(xmlData);
    if (root.isNull())
        return false;
    // The comparison is exact, so "true" in lower case does not count; one matching element is
    // enough.
    for (const TMXXmlNode& capabilities : root.childElements(QStringLiteral("Capabilities")))
        if (capabilities.attributes().value(QStringLiteral("TrayPaperSensor")) == QLatin1String("TRUE"))
            return true;
    return false;
}

std::optional<QMap<QString, QString>> TMXGxXMLParser::getPaperSizeFrom(const QByteArray& xmlData, bool isUSB)
{
    if (xmlData.isNull())
        return std::nullopt;
    QMap<QString, QString> sizes;
    const TMXXmlNode table = TMXXmlParser::getElemetsArrayFromXML(
        TMXXmlParser::strictDocumentElement(xmlData), QStringLiteral("PaperSizeTable"));
    if (table.isNull())
        return sizes;
    const QString codeAttribute = isUSB ? QStringLiteral("usbcode") : QStringLiteral("snmpcode");
    for (const TMXXmlNode& paperSize : table.childElements(QStringLiteral("PaperSize"))) {
        const TMXXmlAttributes attributes = paperSize.attributes();
        const auto name = attributes.constFind(QStringLiteral("name"));
        const auto code = attributes.constFind(codeAttribute);
        // A size without a code for this kind of connection is left out, so "N/A" does not become
        // a key.
        if (name == attributes.cend() || code == attributes.cend() || *code == QLatin1String("N/A"))
            continue;
        // QMap::insert would overwrite, so this check is what keeps the first name of a repeated
        // code.
        if (!sizes.contains(*code))
            sizes.insert(*code, *name);
    }
    return sizes;
}
