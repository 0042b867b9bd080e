/*
 * Reaches a USB device by its identifiers and moves bytes over its control pipe. usbDeviceRequest
 * looks the device up, runs one control transfer on the open handle and destroys that handle when
 * its local record goes out of scope, so no state survives a call. The lookup reports failure as
 * -1 and the transfer reports it as 0 bytes, which lets a caller tell a missing device from a
 * request that moved nothing. getStatusForPID builds on this and accepts a full-length answer
 * only.
 */
#include "model/TMXIOManager.h"

#include "KorvaneFramework/Cmn/ISUSBBackend.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "model/TMXConstants.h"

#include <array>
#include <cstring>

using namespace KorvaneFramework::Common::USB;

int kjUsbInit(KjUsbDevice& device, int vendorID, int productID, const std::string& serialNumber)
{
    device = {};
    const auto devices = ISUSBBackend::instance().listDevices();
    // Each match replaces the one before, so only the last device of these identifiers counts.
    for (auto entry = devices.rbegin(); entry != devices.rend(); ++entry) {
        if (entry->vendorId != vendorID || entry->productId != productID)
            continue;
        if (!serialNumber.empty() && entry->serialNumber != serialNumber)
            continue;
        device.name = entry->productName.value_or(std::string());
        int result = kIOReturnSuccess;
        device.deviceInterface = ISUSBBackend::instance().open(*entry, result);
        if (device.deviceInterface)
            device.location = entry->locationId;
        // The search ends here even when the open failed: an earlier device with the same
        // identifiers is not tried in its place.
        break;
    }
    return device.deviceInterface ? 0 : -1;
}

int kjUsbDeviceRequest(ISUSBDeviceHandle* deviceInterface, uint8_t bmRequestType, uint8_t bRequest,
    uint16_t wValue, uint16_t wIndex, void* data, uint16_t wLength, uint32_t timeout)
{
    if (!deviceInterface)
        return 0;
    uint32_t done = 0;
    const int result = deviceInterface->controlTransfer(
        bmRequestType, bRequest, wValue, wIndex, static_cast<uint8_t*>(data), wLength, timeout, done);
    return result == kIOReturnSuccess ? int(done) : 0;
}

int TMXIOManager::usbDeviceRequest(int vendorID, int productID, int requestType, int request, int value,
    int index, void* buffer, int length, int timeout, const QString& serialNumber)
{
    KjUsbDevice device;
    if (kjUsbInit(device, vendorID, productID, serialNumber.toStdString()) != 0)
        return -1;
    return kjUsbDeviceRequest(device.deviceInterface.get(), uint8_t(requestType), uint8_t(request),
        uint16_t(value), uint16_t(index), buffer, uint16_t(length), uint32_t(timeout));
}

int TMXIOManager::getStatusForPID(int productID, int vendorID, uint8_t* buffer, const QString& serialNumber)
{
    std::array<uint8_t, TMX::kUSBStatusLength> status {};
    const int moved
        = usbDeviceRequest(vendorID, productID, TMX::kUSBVendorRequestType, TMX::kUSBStatusRequest, 0, 0,
            status.data(), int(status.size()), int(TMX::kUSBRawRequestTimeout), serialNumber);
    // A missing device (-1), a failed transfer (0) and a short answer all fail this one
    // comparison.
    if (moved != int(status.size()))
        return -1;
    std::memcpy(buffer, status.data(), status.size());
    return moved;
}
