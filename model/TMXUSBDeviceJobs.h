#pragma once

#include "model/TMXDeviceJobs.h"

#include "KorvaneFramework/Cmn/SDevice.h"

#include <QString>

// The jobs of a USB printer over its bulk pipes, through the framework's device: each operation finds the
// printer by its vendor and product id (and serial number, when given) again and opens it for
// escape-framed exchanges (the PCL font list on the bulk pipes alone). Downloads go in chunks of 4096 bytes;
// a deletion waits also when its job was not written; an address-book write pauses 1 s before the device's
// result and 1 s before its last 4 bytes.
class TMXUSBDeviceJobs final : public TMXDeviceJobs
{
public:
    // -1 for either identifier: no printer, every operation fails. Without a serial number the first
    // printer with the identifiers.
    TMXUSBDeviceJobs(int VID, int PID, const QString& serialNumber = QString());
    ~TMXUSBDeviceJobs() override;

protected:
    bool open(Service service) override;
    void close() override;
    bool write(const QByteArray& bytes, uint32_t timeoutMs) override;
    QByteArray readSome(uint32_t max, uint32_t timeoutMs) override;

private:
    static Policy usbPolicy();

    int m_VID;
    int m_PID;
    QString m_serialNumber;
    KorvaneFramework::Common::SDevice m_device;
};
