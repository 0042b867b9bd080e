#pragma once

#include "model/TMXPrinter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

namespace KorvaneFramework::Common {
class SDevice;
}

class TMXFontInfo;
class TMXMacroInfo;
class TMXPaperInfo;
struct _BookRequestData;

// Documents and small answers of a USB printer, addressed by vendor and product id (-1: the discovery gave
// none). Every operation finds the device again, makes its exchange and closes it. Blocking; call them on
// worker threads, one operation per device at a time.
class TMXUSBIOManager
{
public:
    // The serial number of the first attached printer with these identifiers; the empty text when none.
    static QString getSerialNumberForVID(int VID, int PID);
    // Opens the framework's device on the printer with these identifiers in the port mode; false when it is
    // not attached or does not open.
    static bool openDevice(int VID, int PID, int32_t portMode, KorvaneFramework::Common::SDevice& device);
    // The extended-command string; null when the device gives none.
    static QString getExtCommandForSerialNumber(const QString& serialNumber);
    // The status document, read in 255-byte blocks on endpoint zero; null when the device gives none.
    static QByteArray getGXXml(int VID, int PID);
    // The settings and the capability documents over the escape frames; null on failure.
    static QByteArray getTMXXml(int VID, int PID);
    static QByteArray getCapXml(int VID, int PID);
    static QByteArray getXmlDataFromVID(
        int VID, int PID, const uint8_t* lengthBuffer, const uint8_t* dataBuffer);
    // Writes the settings document: for devices that take it, and for the others; true when acknowledged.
    static bool setTMXXml(int VID, int PID, const QString& xmlData);
    static bool setPSUXml(int VID, int PID, const QString& xmlData);
    // Sends a frame built by the caller; true when acknowledged.
    static bool setXmlDataBufferToVID(int VID, int PID, const uint8_t* dataBuffer, int dataBufferLen);
    static QByteArray getPSUXml(int VID, int PID);
    // The printer picture; null when the device gives none.
    static QByteArray getPrinterImageFor(int VID, int PID);
    // Wakes a sleeping device and gives it 3 seconds before a document is read.
    static void checkForP2Mode(int VID, int PID);
    // The device sleeps in its power-save mode: bytes 1 to 3 of its status are each 0xAA.
    static bool isP2Mode(const TMXPrinter::StatusBytes& status);

    // PJL jobs and the address book over the bulk pipes (see TMXDeviceJobs for what each answers). A printer
    // that is not attached gives the failure result without anything sent; a font or macro deletion waits
    // 30 s also then, and a download 40 s after its last byte.
    static int getTargetTypeForVID(int VID, int PID);
    static int getAvailableMemoryForVID(int VID, int PID);
    static QVariantMap getStorageInformationForVID(int VID, int PID);
    static int getPJLStatusForVID(int VID, int PID);
    static QList<std::shared_ptr<TMXMacroInfo>> getMacroInfoForVID(int VID, int PID);
    static QList<std::shared_ptr<TMXFontInfo>> getFontInfoForVID(int VID, int PID);
    static std::optional<QStringList> getPSFormInfoForVID(int VID, int PID);
    static std::optional<QStringList> getPSFontInfoForVID(int VID, int PID);
    static bool setEnableMacro(bool enable, int VID, int PID, int macroID);
    static bool deletePSFontForm(const QStringList& fonts, const QStringList& forms, int VID, int PID);
    static bool deleteFontMacro(const QList<int>& ids, int VID, int PID, const QVariantMap& commands);
    static void printListForVID(int VID, int PID, const QByteArray& command);
    static void resetStorageInformationForVID(int VID, int PID);
    static bool writeToDevice(int VID, int PID, const QString& filePath, const QByteArray& header);
    static QByteArray getDirectoryData(int VID, int PID, const _BookRequestData& bookData);
    static bool setDirectoryData(
        int VID, int PID, const _BookRequestData& bookData, const QByteArray& dataBuffer);
    // The scan (isScan) or fax state as the device's scan document words it: over USB when both ids are
    // non-zero, else from the network address. "Status unknown" when the device could not tell it; null
    // when its document has no entry for it.
    static QString getScanAndFaxStatus(int VID, int PID, const QString& address, bool isScan);

    using PaperRows = QList<std::shared_ptr<TMXPaperInfo>>;
    // The paper trays of the printer with these ids in display order, sizes named by the printer's own
    // status document when it has a table; nothing when the device gave no tray answer.
    static std::optional<PaperRows> updatePaperInfo(int VID, int PID, const TMXPrinter& printer);
    // Fills capacity and level into the rows by their tray names; a device that does not support the
    // question leaves one "Not Available" row.
    static void updateCapacityAndPaperLevel(int VID, int PID, PaperRows& paperInfoArray);
    // The size name of a code: the document's table entry when the table has entries, else the built-in
    // name; null when neither has one.
    static QString getPaperSizeDisplayString(
        int code, const QMap<QString, QString>& gxPaperSizeDict, const QStringList& defaultSizeArray);
    // First byte times 256 plus the second.
    static uint16_t getShortIntFromBytes(const uint8_t* bytes);
};
