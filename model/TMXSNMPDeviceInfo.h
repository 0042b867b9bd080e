#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TMXFontInfo;
class TMXMacroInfo;
class TMXPrinter;
struct _BookData;

// Device queries over SNMP. Blocking; call them on worker threads only.
class TMXSNMPDeviceInfo
{
public:
    // The value of one object of the device at ipAddress as text ("String" type); null when it does not answer.
    static QString getValueForOID(const QString& oid, const QString& ipAddress, const QString& type);
    // Reads the 8-byte status of the printer's primary address, stores it in the printer and gives its state
    // (0 inactive when the device does not answer).
    static int getPrinterStatus(TMXPrinter& printer);

    // PJL jobs over TCP 9100 and the address book over TCP 9403 (see TMXDeviceJobs for what each answers).
    // Each opens its own connection and blocks while the device answers; the deletions and the download
    // block 30 and 40 s more after their last byte.
    static int getPJLStatus(const QString& ipAddress);
    static int getTargetType(const QString& ipAddress);
    static int getAvailableMemory(const QString& ipAddress);
    static QVariantMap getStorageInformation(const QString& ipAddress);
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
    static QByteArray getDirectoryData(const QString& ipAddress, const _BookData& bookData);
    static bool setDirectoryData(
        const QString& ipAddress, const _BookData& bookData, const QByteArray& dataBuffer);
};
