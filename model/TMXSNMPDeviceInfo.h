#pragma once

#include "model/TMXPrinter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TMXFontInfo;
class TMXMacroInfo;
class TMXPaperInfo;
class TMXPrinterInfo;
struct _BookRequestData;

// A network printer's facts, state, trays and status text over SNMP (community "public"), and its PJL jobs
// and address book over TCP. Every operation blocks for its exchanges; call them on worker threads only,
// or where the user waits. An address is the printer's primary address: IPv4 dotted, IPv6 or a host name.
class TMXSNMPDeviceInfo
{
public:
    // Time-outs per exchange, in milliseconds.
    static constexpr int kDeviceIDTimeoutMs = 100;
    static constexpr int kWalkStepTimeoutMs = 100;
    static constexpr int kValueTimeoutMs = 200;
    static constexpr int kBinaryTimeoutMs = 250;
    static constexpr int kDeviceInfoTimeoutMs = 300;
    // The tray walk reads no more rows than this.
    static constexpr int kMaximumWalkIndex = 64;

    // One object as text ("String") or as the decimal text of a 32-bit number (any other type); null when
    // the device gives nothing usable.
    static QString getValueForOID(const char* oid, const QString& ipAddress, const QString& type);
    // The column baseOID + 1, 2, ... up to the first index without a value: texts ("String") or numbers.
    static std::optional<QVariantList> getAllValuesForOID(
        const char* baseOID, const QString& ipAddress, const QString& type);
    // The first 8 bytes of the object's value; false (and 8 zero bytes) when fewer arrived.
    static bool getBinaryValueForOID(
        const char* oid, const QString& ipAddress, TMXPrinter::StatusBytes& buffer);
    // The device identification string; empty when there is none.
    static QString getNetDeviceIDWithIPAddr(const QString& ipAddress);
    // Model, host name, serial number, hardware address, location, picture and support flags of the printer;
    // false when the device did not answer.
    static bool updateDeviceInfo(TMXPrinter& printer);
    // Reads and stores the printer's 8 status bytes; its state, 0 when the device did not answer.
    static int getPrinterStatus(TMXPrinter& printer);
    // The printer's paper trays in display order, sizes named by its status document's table when it has
    // one.
    static QList<std::shared_ptr<TMXPaperInfo>> updatePaperInfo(
        const QString& ipAddress, const TMXPrinterInfo& printerInfo);
    // Sets the printer's status text from its status document and status bytes.
    static void updateDetailedStatus(TMXPrinter& printer);

    // Media names of the printer MIB to display names, for devices whose status document has no table.
    static const QMap<QString, QString>& builtInPaperSizes();

    // PJL jobs over TCP 9100 and the address book over TCP 9403 (see TMXDeviceJobs for what each answers).
    // Each opens its own connection and blocks while the device answers; the deletions and the download
    // block 30 and 40 s more after their last byte.
    static int getPJLStatus(const QString& ipAddress);
    static int getTargetType(const QString& ipAddress);
    static int getAvailableMemory(const QString& ipAddress);
    static QVariantMap getStorageInformation(const QString& ipAddress);
    static std::optional<QStringList> getPSFormInfo(const QString& ipAddress);
    static std::optional<QStringList> getPSFontInfo(const QString& ipAddress);
    // "Font" and "Form" with the names of each list that could be read; nothing when port 9100 cannot be
    // reached.
    static std::optional<QVariantMap> getPSFontFormInfo(const QString& ipAddress);
    static QList<std::shared_ptr<TMXMacroInfo>> getMacroInfo(const QString& ipAddress);
    static QList<std::shared_ptr<TMXFontInfo>> getFontInfo(const QString& ipAddress);
    static bool setEnableMacro(bool enable, const QString& IPAddress, int macroID);
    static bool deletePSFontForm(
        const QStringList& fonts, const QStringList& forms, const QString& IPAddress);
    static bool deleteFontMacro(
        const QList<int>& ids, const QString& IPAddress, const QVariantMap& commands);
    static void printList(const QString& ipAddress, const QByteArray& command);
    static void resetStorageInformation(const QString& ipAddress);
    static bool writeToDevice(const QString& ipAddress, const QString& filePath, const QByteArray& header);
    static QByteArray getDirectoryData(const QString& ipAddress, const _BookRequestData& bookData);
    static bool setDirectoryData(
        const QString& ipAddress, const _BookRequestData& bookData, const QByteArray& dataBuffer);
};
