/*
 * Joins two sources into toner records: levels from status bytes read afresh over USB or SNMP, and
 * identifiers from the XML document that the printer's info holds. The connection follows from the
 * scheme of the device URL; the status is then read, getTonerIDList maps colours to identifiers,
 * and a colour gets a record when both sources know it. kColors ties the two together, as an
 * entry's position is its toner index in the status and its name and key are those of the document
 * and the maps. Two further helpers stand apart from this path: one computes a level from
 * marker-supply entries, the other runs an external tool and reads its property list.
 */
#include "model/TMXInkTool.h"

#include "model/TMXConstants.h"
#include "model/TMXDeviceStatus.h"
#include "model/TMXIOManager.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXTonerInfo.h"
#include "model/TMXXmlParser.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>

namespace {

struct TonerColor
{
    QLatin1String name;
    QLatin1String key;
};

// In the order of the status bytes 4 to 7.
constexpr TonerColor kColors[] = {
    {TMX::kBlack, QLatin1String("TonerK")},
    {TMX::kCyan, QLatin1String("TonerC")},
    {TMX::kMagenta, QLatin1String("TonerM")},
    {TMX::kYellow, QLatin1String("TonerY")},
};

// The result points into kColors, so subtracting the array from it gives the colour's index, which
// updateTonerIDInfo relies on. Null for a name that is not in the table; the comparison is
// case-sensitive.
const TonerColor* colorNamed(const QString& name)
{
    for (const TonerColor& color : kColors)
        if (name == color.name)
            return &color;
    return nullptr;
}

std::optional<TMXPrinter::StatusBytes> readStatus(const TMXPrinter& printer, const QString& connectionType)
{
    const TMXPrinterInfo& info = *printer.printerInfo();
    TMXPrinter::StatusBytes bytes {};
    if (connectionType == TMX::kConnectionUSB) {
        // An identifier of -1 ends the read before the USB devices are searched.
        if (info.VID() == -1 || info.PID() == -1)
            return std::nullopt;
        if (TMXIOManager::getStatusForPID(info.PID(), info.VID(), bytes.data(), info.serialNumber()) == -1)
            return std::nullopt;
        return bytes;
    }
    if (!TMXSNMPDeviceInfo::getBinaryValueForOID(TMX::kStatusOID, info.primaryIPAddress(), bytes))
        return std::nullopt;
    return bytes;
}

} // namespace

TMXTonerArray TMXInkTool::getTonerDetailsForPrinter(const TMXPrinter& printer)
{
    const QUrl url(printer.printerDeviceURL(), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || !printer.printerInfo())
        return {};
    // Every scheme but "usb" counts as a network connection, so a "socket" or "ipp" URL leads to
    // the SNMP read. QUrl lower-cases the scheme, so "USB:" matches as well.
    const QString type
        = url.scheme() == QLatin1String("usb") ? TMX::kConnectionUSB : TMX::kConnectionNetwork;
    return updateTonerDetailsFromPrinterStatus(printer, type).value_or(TMXTonerArray());
}

std::optional<TMXTonerArray> TMXInkTool::updateTonerDetailsFromPrinterStatus(
    const TMXPrinter& printer, const QString& connectionType)
{
    if (!printer.printerInfo())
        return std::nullopt;
    const std::optional<TMXPrinter::StatusBytes> status = readStatus(printer, connectionType);
    if (!status)
        return std::nullopt;
    // A missing document becomes an empty map, which ends in an empty list of toners. "Nothing" as
    // the result stays reserved for a missing printer info or a status that could not be read.
    const QVariantMap identifiers
        = TMXInkTool()
              .getTonerIDList(printer.printerInfo()->primaryIPAddress(), printer.printerInfo()->gxXMLData())
              .value_or(QVariantMap());

    TMXTonerArray toners;
    for (int i = 0; i < TMXDeviceStatus::kTonerCount; ++i) {
        const auto entry = identifiers.constFind(kColors[i].name);
        if (entry == identifiers.cend())
            continue;
        const std::optional<TMXDeviceStatus::TonerLevel> level = TMXDeviceStatus::tonerLevel(*status, i);
        if (!level)
            continue;
        auto toner = std::make_shared<TMXTonerInfo>();
        // The stored type carries the choice: getTonerIDList stores a list for several identifiers
        // and plain text for one. The flag set here decides below which of the two identifier
        // fields is filled.
        toner->setIsMultipleTonerID(entry->typeId() == QMetaType::QStringList);
        toner->setIsTonerInstalled(level->installed);
        toner->setSTonerName(kColors[i].name);
        toner->setSTonerPercentage(level->percentage);
        if (toner->isMultipleTonerID())
            toner->setMultipleTonerArray(entry->toStringList());
        else
            toner->setSTonerID(entry->toString());
        toners.append(toner);
    }
    return toners;
}

std::optional<QVariantMap> TMXInkTool::getTonerIDList(const QString&, const QByteArray& xmlData)
{
    if (xmlData.isNull())
        return std::nullopt;
    TMXXmlParser parser;
    parser.setXMLData(xmlData);
    const bool multiple = checkIfMultiTonerIDPresent(
        parser.getDictionaryForPath(QStringLiteral("StatusMonitorInfo/Capabilities")));
    const std::optional<TMXXmlAttributes> order
        = parser.getDictionaryForPath(TMX::kStatusTonerOrderPath);
    // The element is required even when the identifiers come from "URL/TonerID" below.
    if (!order)
        return std::nullopt;

    QVariantMap identifiers;
    if (!multiple) {
        for (const TonerColor& color : kColors)
            if (const auto value = order->constFind(color.key); value != order->cend())
                identifiers.insert(color.name, *value);
        return identifiers;
    }

    const TMXXmlNode root = TMXXmlParser::strictDocumentElement(xmlData);
    QVariantMap numbered;
    updateTonerIDInfo(TMXXmlParser::getAttributesArrayFromXML(root, QStringLiteral("URL/TonerID"))
                          .value_or(QList<TMXXmlNode>()),
        numbered);
    for (const TonerColor& color : kColors) {
        // updateTonerIDInfo numbers each colour from 0, so the "_0" key is there exactly when the
        // document had an element for the colour.
        if (!numbered.contains(color.key + QLatin1String("_0")))
            continue;
        const QStringList ids = getTonerIDsForColor(color.key, numbered);
        // A single identifier is stored as plain text although the document announces several, so
        // its toner is not marked as having multiple identifiers.
        if (ids.size() == 1)
            identifiers.insert(color.name, ids.first());
        else
            identifiers.insert(color.name, ids);
    }
    return identifiers;
}

bool TMXInkTool::checkIfMultiTonerIDPresent(const std::optional<TMXXmlAttributes>& capabilities)
{
    return capabilities && !capabilities->isEmpty()
        && capabilities->value(QStringLiteral("MultiTonerID")) == QLatin1String("TRUE");
}

void TMXInkTool::updateTonerIDInfo(const QList<TMXXmlNode>& nodes, QVariantMap& dict)
{
    // One counter per colour, starting at zero in each call. The children Black, Cyan, Black
    // become "TonerK_0", "TonerC_0", "TonerK_1". A second call on the same map would begin at 0
    // again and replace those entries.
    int counts[std::size(kColors)] = {};
    for (const TMXXmlNode& node : nodes) {
        const TonerColor* color = node.isElement() ? colorNamed(node.name()) : nullptr;
        if (!color)
            continue;
        int& count = counts[color - kColors];
        dict.insert(QStringLiteral("%1_%2").arg(color->key).arg(count++), node.stringValue());
    }
}

QStringList TMXInkTool::getTonerIDsForColor(const QString& prefix, const QVariantMap& dictionary)
{
    QList<std::pair<int, QString>> indexed;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (!it.key().contains(prefix))
            continue;
        // The index is the text after the last underscore: "TonerK_10" gives 10.
        const int index = it.key().section(QLatin1Char('_'), -1).toInt();
        indexed.append({index, it.value().toString()});
    }
    // The map iterates its keys as text, which puts "TonerK_10" before "TonerK_2"; sorting by
    // number restores the document's order.
    std::stable_sort(
        indexed.begin(), indexed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList ids;
    for (const auto& [index, id] : indexed)
        ids.append(id);
    return ids;
}

void TMXInkTool::createDictFromArray(const QList<TMXXmlNode>& nodes, QVariantMap& dict)
{
    for (const TMXXmlNode& node : nodes) {
        const TonerColor* color = node.isElement() ? colorNamed(node.name()) : nullptr;
        // insert would replace an existing value, so the check is what makes the first child of a
        // colour win.
        if (color && !dict.contains(color->key))
            dict.insert(color->key, node.stringValue());
    }
}

bool TMXInkTool::isColorEqual(const QVariant& firstColor, const QVariant& secondColor)
{
    return firstColor == secondColor;
}

float TMXInkTool::getTonerPercentageFromArray(const QVariantList& supplies, const QVariant& color)
{
    for (const QVariant& supply : supplies) {
        const QVariantMap entry = supply.toMap();
        if (entry.value(QStringLiteral("prtMarkerSuppliesClass")).toInt() != 3
            || entry.value(QStringLiteral("prtMarkerSuppliesType")).toInt() != 3
            || !isColorEqual(entry.value(QStringLiteral("prtMarkerSRGBRepresentation")), color))
            continue;
        const QVariant level = entry.value(QStringLiteral("prtMarkerSuppliesLevel"));
        const QVariant capacity = entry.value(QStringLiteral("prtMarkerSuppliesMaxCapacity"));
        // A matching entry without a level or a capacity ends the search with -1; later entries
        // are not considered.
        if (!level.isValid() || !capacity.isValid())
            return -1;
        // The zero capacity must be caught before the division below. A negative level gives 0
        // too, so the result never mixes it with the -1 for "unknown". A level of 1500 with a
        // capacity of 6000 gives 25.
        if (capacity.toDouble() == 0 || level.toDouble() <= 0)
            return 0;
        return static_cast<float>(level.toDouble() * 100 / capacity.toDouble());
    }
    return -1;
}

std::optional<QVariantMap> TMXInkTool::getInkDictionaryFromInkTool(
    const QString& toolPath, const QString& printerID)
{
    QTemporaryFile output(QDir::tempPath() + QStringLiteral("/inktool-XXXXXX"));
    if (!output.open())
        return std::nullopt;
    // Closing leaves the file on disk, so the tool's output can go to it by name. It is removed
    // when output is destroyed, so it has to be read before this method returns.
    output.close();
    QProcess tool;
    tool.setStandardOutputFile(output.fileName(), QIODevice::Truncate);
    tool.start(toolPath, {printerID});
    // There is no time limit: the calling thread waits as long as the tool runs. A tool that could
    // not be started fails here as well.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    const QVariant tree = PropertyList::readFile(output.fileName());
    // A property list whose root is something other than a dictionary counts as a failure.
    if (tree.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return tree.toMap();
}
