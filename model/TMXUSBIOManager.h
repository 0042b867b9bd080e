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
// none) and by the printer's serial number: two printers of one model share their identifiers, and only the
// serial number tells them apart. Without a serial number an operation reaches the first attached printer
// with the identifiers. Every operation finds the device again, makes its exchange and closes it. Blocking;
// call them on worker threads, one operation per device at a time.
class TMXUSBIOManager
{
public:
    // The serial number of the first attached printer with these identifiers (and this serial number, when
    // one is given); the empty text when none.
    static QString getSerialNumberForVID(int VID, int PID, const QString& serialNumber = QString());
    // Opens the framework's device on that printer in the port mode; false when it is not attached or does
    // not open.
    static bool openDevice(int VID, int PID, int32_t portMode, KorvaneFramework::Common::SDevice& device,
        const QString& serialNumber = QString());
    // The extended-command string; null when the device gives none.
    static QString getExtCommandForSerialNumber(const QString& serialNumber);
    // The status document, read in 255-byte blocks on endpoint zero; null when the device gives none.
    static QByteArray getGXXml(int VID, int PID, const QString& serialNumber = QString());
    // The settings and the capability documents over the escape frames; null on failure.
    static QByteArray getTMXXml(int VID, int PID, const QString& serialNumber = QString());
    static QByteArray getCapXml(int VID, int PID, const QString& serialNumber = QString());
    static QByteArray getXmlDataFromVID(int VID, int PID, const uint8_t* lengthBuffer,
        const uint8_t* dataBuffer, const QString& serialNumber = QString());
    // Writes the settings document: for devices that take it, and for the others; true when acknowledged.
    static bool setTMXXml(int VID, int PID, const QString& xmlData, const QString& serialNumber = QString());
    static bool setPSUXml(int VID, int PID, const QString& xmlData, const QString& serialNumber = QString());
    // Sends a frame built by the caller; true when acknowledged.
    static bool setXmlDataBufferToVID(int VID, int PID, const uint8_t* dataBuffer, int dataBufferLen,
        const QString& serialNumber = QString());
    static QByteArray getPSUXml(int VID, int PID);
    // The printer picture; null when the device gives none.
    static QByteArray getPrinterImageFor(int VID, int PID, const QString& serialNumber = QString());
    // Wakes a sleeping device and gives it 3 seconds before a document is read.
    static void checkForP2Mode(int VID, int PID, const QString& serialNumber = QString());
    // The device sleeps in its power-save mode: bytes 1 to 3 of its status are each 0xAA.
    static bool isP2Mode(const TMXPrinter::StatusBytes& status);

    // PJL jobs and the address book over the bulk pipes (see TMXDeviceJobs for what each answers). A printer
    // that is not attached gives the failure result without anything sent; a font or macro deletion waits
    // 30 s also then, and a download 40 s after its last byte.
    static int getTargetTypeForVID(int VID, int PID, const QString& serialNumber = QString());
    static int getAvailableMemoryForVID(int VID, int PID, const QString& serialNumber = QString());
    static QVariantMap getStorageInformationForVID(
        int VID, int PID, const QString& serialNumber = QString());
    static int getPJLStatusForVID(int VID, int PID, const QString& serialNumber = QString());
    static QList<std::shared_ptr<TMXMacroInfo>> getMacroInfoForVID(
        int VID, int PID, const QString& serialNumber = QString());
    static QList<std::shared_ptr<TMXFontInfo>> getFontInfoForVID(
        int VID, int PID, const QString& serialNumber = QString());
    static std::optional<QStringList> getPSFormInfoForVID(
        int VID, int PID, const QString& serialNumber = QString());
    static std::optional<QStringList> getPSFontInfoForVID(
        int VID, int PID, const QString& serialNumber = QString());
    static bool setEnableMacro(
        bool enable, int VID, int PID, int macroID, const QString& serialNumber = QString());
    static bool deletePSFontForm(const QStringList& fonts, const QStringList& forms, int VID, int PID,
        const QString& serialNumber = QString());
    static bool deleteFontMacro(const QList<int>& ids, int VID, int PID, const QVariantMap& commands,
        const QString& serialNumber = QString());
    static void printListForVID(
        int VID, int PID, const QByteArray& command, const QString& serialNumber = QString());
    static void resetStorageInformationForVID(int VID, int PID, const QString& serialNumber = QString());
    static bool writeToDevice(int VID, int PID, const QString& filePath, const QByteArray& header,
        const QString& serialNumber = QString());
    static QByteArray getDirectoryData(
        int VID, int PID, const _BookRequestData& bookData, const QString& serialNumber = QString());
    static bool setDirectoryData(int VID, int PID, const _BookRequestData& bookData,
        const QByteArray& dataBuffer, const QString& serialNumber = QString());
    // The scan (isScan) or fax state as the device's scan document words it: over USB when both ids are
    // non-zero, else from the network address. "Status unknown" when the device could not tell it; null
    // when its document has no entry for it.
    static QString getScanAndFaxStatus(
        int VID, int PID, const QString& address, bool isScan, const QString& serialNumber = QString());

    using PaperRows = QList<std::shared_ptr<TMXPaperInfo>>;
    // The paper trays of the printer with these ids and the serial number of its record, in display order,
    // sizes named by the printer's own status document when it has a table; nothing when the device gave no
    // tray answer.
    static std::optional<PaperRows> updatePaperInfo(int VID, int PID, const TMXPrinter& printer);
    // Fills capacity and level into the rows by their tray names; a device that does not support the
    // question leaves one "Not Available" row.
    static void updateCapacityAndPaperLevel(
        int VID, int PID, PaperRows& paperInfoArray, const QString& serialNumber = QString());
    // The size name of a code: the document's table entry when the table has entries, else the built-in
    // name; null when neither has one.
    static QString getPaperSizeDisplayString(
        int code, const QMap<QString, QString>& gxPaperSizeDict, const QStringList& defaultSizeArray);
    // First byte times 256 plus the second.
    static uint16_t getShortIntFromBytes(const uint8_t* bytes);
};
