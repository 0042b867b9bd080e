#pragma once

#include "model/TMXXmlNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TMXPrinter;
class TMXTonerInfo;

using TMXTonerArray = QList<std::shared_ptr<TMXTonerInfo>>;

// Builds a printer's toner records from the toner bytes of its 8-byte status and the toner identifiers that
// its status document names. Blocking (reads the status afresh); worker threads only.
class TMXInkTool
{
public:
    // The printer's toner records; empty when nothing could be read.
    static TMXTonerArray getTonerDetailsForPrinter(const TMXPrinter& printer);
    // connectionType "USB" or "Network"; nothing when the status cannot be read.
    static std::optional<TMXTonerArray> updateTonerDetailsFromPrinterStatus(
        const TMXPrinter& printer, const QString& connectionType);
    // "Black", "Cyan", "Magenta", "Yellow" to the colour's identifier (text), or to the list of its
    // identifiers when the document names several; nothing without a document or a "TonerOrder" element.
    std::optional<QVariantMap> getTonerIDList(const QString& ipAddress, const QByteArray& xmlData);
    // The "Capabilities" attributes announce several identifiers per colour.
    static bool checkIfMultiTonerIDPresent(const std::optional<TMXXmlAttributes>& capabilities);
    // Numbers the colour children of "TonerID" per colour: "TonerK_0", "TonerK_1", "TonerC_0", ...
    void updateTonerIDInfo(const QList<TMXXmlNode>& nodes, QVariantMap& dict);
    // The values of every key that contains the prefix, in ascending index.
    QStringList getTonerIDsForColor(const QString& prefix, const QVariantMap& dictionary);
    // The text of the first child of each colour under "TonerK", "TonerC", "TonerM", "TonerY".
    static void createDictFromArray(const QList<TMXXmlNode>& nodes, QVariantMap& dict);
    static bool isColorEqual(const QVariant& firstColor, const QVariant& secondColor);
    // Percentage of the first toner supply (class and type 3) of the colour among printer-MIB marker-supply
    // entries: level × 100 / capacity; 0 for no capacity or no level left; -1 when no entry matches.
    static float getTonerPercentageFromArray(const QVariantList& supplies, const QVariant& color);
    // Runs the tool with the printer id as its argument and reads its output as a property-list dictionary;
    // nothing when it fails.
    static std::optional<QVariantMap> getInkDictionaryFromInkTool(
        const QString& toolPath, const QString& printerID);
};
