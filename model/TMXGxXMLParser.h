#pragma once

#include "model/TMXPrinter.h"
#include "model/TMXXmlNode.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// Reads the device's status document (root "StatusMonitorInfo"): the status text of 8 status bytes by masked
// matching of its status entries, the tray sensor capability and the paper-size table. A document that is
// not well-formed reads as one without the elements sought. Free of state; safe on any thread.
class TMXGxXMLParser
{
public:
    using StatusBytes = TMXPrinter::StatusBytes;

    // The "STRING" of the first status entry that matches the bytes; null when none matches or it has none.
    static QString getStatusForStatusCode(const StatusBytes& status, const QByteArray& xmlData);
    // The "GeneralMSG" (help key) of the first matching entry, else that entry's element name.
    static QString getStatusNodeStatusCode(const StatusBytes& status, const QByteArray& xmlData);
    // A "Capabilities" element declares "TrayPaperSensor" "TRUE".
    static bool getTraySensorInformation(const QByteArray& xmlData);
    // Paper-size display names by the device's code as text ("usbcode" or "snmpcode"); the first entry for a
    // code wins. Empty without a table; nothing for a null document.
    static std::optional<QMap<QString, QString>> getPaperSizeFrom(const QByteArray& xmlData, bool isUSB);
};

// The status reader's own byte-pair routines (the shell has its own, stricter copies): the entries' "Mask"
// and "Status" texts are "[00][FF]...", eight upper-case pairs.
namespace GxXMLRoutines {

// The byte of two upper-case hexadecimal digits; 0 for anything else.
uint8_t convertHexStringToChar(const QString& pair);
// Up to eight pairs into 8 bytes; bytes without a valid pair are 0.
TMXPrinter::StatusBytes convertByteStringToBinary(const QString& pairs);
// The mask and expected bytes of one status entry; mask 00 FF FF FF 00 00 00 00 and expected bytes all zero
// unless the entry has exactly one "Mask" or "Status" child.
void getMaskAndStatusCode(
    const TMXXmlNode& entry, TMXPrinter::StatusBytes& mask, TMXPrinter::StatusBytes& status);
// All 8 bytes agree under the mask.
bool compareStatusCode(
    const TMXPrinter::StatusBytes& mask, const TMXPrinter::StatusBytes& a, const TMXPrinter::StatusBytes& b);

} // namespace GxXMLRoutines
