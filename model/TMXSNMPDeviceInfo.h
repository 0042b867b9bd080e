#pragma once

#include <QString>

class TMXPrinter;

// Device queries over SNMP. Blocking; call them on worker threads only.
class TMXSNMPDeviceInfo
{
public:
    // The value of one object of the device at ipAddress as text ("String" type); null when it does not answer.
    static QString getValueForOID(const QString& oid, const QString& ipAddress, const QString& type);
    // Reads the 8-byte status of the printer's primary address, stores it in the printer and gives its state
    // (0 inactive when the device does not answer).
    static int getPrinterStatus(TMXPrinter& printer);
};
