#pragma once

#include "model/TMXPrinter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class TMXPaperInfo;
class TMXPrinterInfo;

// A network printer's facts, state, trays and status text over SNMP (community "public"). Every operation
// blocks for its exchanges; call them on worker threads only. An address is the printer's primary address:
// IPv4 dotted, IPv6 or a host name.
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
};
