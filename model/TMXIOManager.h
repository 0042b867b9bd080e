#pragma once

#include "KorvaneFramework/Cmn/ISUSBDeviceHandle.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// The device that a raw vendor request goes to: found by vendor and product id, opened without claiming any
// interface (control requests on the default pipe need none).
struct KjUsbDevice
{
    std::unique_ptr<KorvaneFramework::Common::USB::ISUSBDeviceHandle> deviceInterface;
    std::string name;
    uint32_t location = 0;
};

// Fills the record with the last attached device of these identifiers, and of this serial number when one is
// given (two printers of one model share their identifiers); 0 when it holds an open device, -1 otherwise.
int kjUsbInit(KjUsbDevice& device, int vendorID, int productID, const std::string& serialNumber = {});
// One control request on endpoint zero with a completion time-out (ms); the bytes moved, 0 on failure.
int kjUsbDeviceRequest(KorvaneFramework::Common::USB::ISUSBDeviceHandle* deviceInterface,
    uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, void* data, uint16_t wLength,
    uint32_t timeout);

// Raw vendor requests on a USB printer's default pipe, addressed by vendor and product id and, where the
// caller knows it, the serial number that tells two printers of one model apart. Every call finds the device
// again and closes it afterwards. Blocking; safe from several threads at once.
class TMXIOManager
{
public:
    // -1 when no device has these identifiers, else the bytes the request moved.
    static int usbDeviceRequest(int vendorID, int productID, int requestType, int request, int value,
        int index, void* buffer, int length, int timeout, const QString& serialNumber = QString());
    // The 8 status bytes into buffer; 8 when they all arrived, -1 (buffer untouched) otherwise. The product
    // id comes first.
    static int getStatusForPID(
        int productID, int vendorID, uint8_t* buffer, const QString& serialNumber = QString());
};
