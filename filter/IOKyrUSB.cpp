/*
 * Finds a USB device by vendor id, product id and serial number, opens it and exchanges data with
 * it by control transfers. initDevVID keeps an open device in m_ppDev for getUsbDeviceRequestVID
 * until releasePDev drops it. getXMLSpec and getScanXMLSpec instead open a device of their own for
 * one call and leave m_ppDev alone. Both ways rely on UsbInit for the search and on
 * UsbDeviceRequest for each transfer.
 */
#include "filter/IOKyrUSB.h"

#include "filter/CFFConstants.h"

#include "KorvaneFramework/Cmn/ISUSBBackend.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <strings.h>

using KorvaneFramework::Common::USB::ISUSBBackend;
using KorvaneFramework::Common::USB::ISUSBDeviceHandle;
using KorvaneFramework::Common::USB::SUSBDeviceEntry;
using KorvaneFramework::Common::USB::kIOReturnSuccess;

namespace {

// A device that reports no serial number equals no wanted one. The sizes are compared first, so
// "AB1" is not taken for "AB12"; ASCII case is ignored.
bool sameSerial(const std::optional<std::string>& serial, const std::string& wanted)
{
    return serial && serial->size() == wanted.size()
        && ::strncasecmp(serial->c_str(), wanted.c_str(), wanted.size()) == 0;
}

// The bytes 00 00 02 58 give 2 * 256 + 88 = 600. The casts keep the shift of the top byte out of
// signed arithmetic.
uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

// Entries are appended to whatever the list already holds; -1 means that the backend listed no
// device.
int IOKyrUSB::getUsbDevList(std::vector<KyrUSBDeviceEntry>& list) const
{
    const std::vector<SUSBDeviceEntry> devices = ISUSBBackend::instance().listDevices();
    for (const SUSBDeviceEntry& device : devices) {
        KyrUSBDeviceEntry entry;
        entry.ModelName = device.productName.value_or(std::string());
        entry.SerialNumber = device.serialNumber;
        entry.Vid = device.vendorId;
        entry.Pid = device.productId;
        list.push_back(std::move(entry));
    }
    return devices.empty() ? -1 : 0;
}

// The device is reset first, so nothing of an earlier one remains. After a failed open it still
// carries the name and location of the device found, so callers have to go by the result.
int IOKyrUSB::UsbInit(KyrUSBDevice& device, int vendorId, int productId, const std::string& serialNumber)
{
    device = {};
    const std::vector<SUSBDeviceEntry> devices = ISUSBBackend::instance().listDevices();
    const SUSBDeviceEntry* match = nullptr;
    for (const SUSBDeviceEntry& entry : devices) {
        if (entry.vendorId != vendorId || entry.productId != productId)
            continue;
        if (serialNumber.empty() || sameSerial(entry.serialNumber, serialNumber)) {
            match = &entry;
            // The device the serial number names; without one, the last of the identifiers.
            if (!serialNumber.empty())
                break;
        }
    }
    if (!match)
        return -1;
    device.name = match->productName.value_or(std::string());
    int result = kIOReturnSuccess;
    device.deviceInterface = ISUSBBackend::instance().open(*match, result);
    device.locationId = match->locationId;
    return device.deviceInterface ? 0 : -1;
}

// The new device replaces the held one only after it has been opened; on failure m_ppDev keeps
// what it had.
int IOKyrUSB::initDevVID(int vendorId, int productId, const std::string& serialNumber)
{
    auto device = std::make_unique<KyrUSBDevice>();
    if (UsbInit(*device, vendorId, productId, serialNumber) != 0)
        return -1;
    m_ppDev = std::move(device);
    return 0;
}

// 0 stands for a missing handle, a failed transfer and one that moved nothing alike. The count is
// capped at length, so a caller can use it as a size within its buffer.
int IOKyrUSB::UsbDeviceRequest(ISUSBDeviceHandle* deviceInterface, uint8_t requestType, uint8_t request,
    uint16_t value, uint16_t index, void* buffer, uint16_t length, uint32_t timeout)
{
    if (!deviceInterface)
        return 0;
    uint32_t done = 0;
    const int result = deviceInterface->controlTransfer(
        requestType, request, value, index, static_cast<uint8_t*>(buffer), length, timeout, done);
    return result == kIOReturnSuccess ? int(std::min<uint32_t>(done, length)) : 0;
}

int IOKyrUSB::getUsbDeviceRequestVID(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
    void* buffer, uint16_t length, uint32_t timeout)
{
    if (!m_ppDev)
        return 0;
    return UsbDeviceRequest(
        m_ppDev->deviceInterface.get(), requestType, request, value, index, buffer, length, timeout);
}

void IOKyrUSB::releasePDev()
{
    m_ppDev.reset();
}

int IOKyrUSB::getXMLSpec(
    uint8_t* destination, size_t capacity, int vendorId, int productId, const std::string& serialNumber)
{
    return getDocument(CFF::kGXXMLRequest, true, destination, capacity, vendorId, productId, serialNumber);
}

int IOKyrUSB::getScanXMLSpec(
    uint8_t* destination, size_t capacity, int vendorId, int productId, const std::string& serialNumber)
{
    return getDocument(
        CFF::kScanXMLRequest, false, destination, capacity, vendorId, productId, serialNumber);
}

int IOKyrUSB::getDocument(uint8_t request, bool refusalTest, uint8_t* destination, size_t capacity,
    int vendorId, int productId, const std::string& serialNumber)
{
    KyrUSBDevice device;
    if (UsbInit(device, vendorId, productId, serialNumber) != 0)
        return -1;
    // The block starts zeroed, so a header request that brings nothing reads as size 0 and is
    // turned down below.
    std::array<uint8_t, CFF::kXMLBlockSize> block {};
    UsbDeviceRequest(device.deviceInterface.get(), CFF::kVendorRequestType, request, 0, 0, block.data(),
        uint16_t(CFF::kXMLHeaderLength), CFF::kRequestTimeoutMs);
    if (refusalTest && std::memcmp(block.data(), CFF::kMPSMode, CFF::kXMLHeaderLength) == 0)
        return -1;
    // The document's size stands in bytes 2 to 5 of the header, most significant first.
    const uint32_t size = bigEndian32(block.data() + 2);
    // A size beyond the buffer, or one that the result cannot carry, is no document.
    if (size == 0 || size > capacity || size > uint32_t(INT32_MAX))
        return -1;
    std::memset(destination, 0, std::min(capacity, CFF::kXMLHeaderLength));
    // size / 255 + 1 blocks: when the size is a multiple of 255 the last one brings nothing of the
    // document, and a device that answers it with nothing has still given the whole document.
    for (uint32_t i = 0;; ++i) {
        // Clearing the block each time keeps bytes of the previous block out of a short answer.
        block.fill(0);
        // Value 0 asked for the header, so the document's blocks are numbered from 1.
        const int moved = UsbDeviceRequest(device.deviceInterface.get(), CFF::kVendorRequestType, request,
            uint16_t(i + 1), 0, block.data(), uint16_t(block.size()), CFF::kRequestTimeoutMs);
        const size_t offset = size_t(i) * CFF::kXMLBlockSize;
        // A size of 600 takes three blocks, with counts of 255, 255 and 90; a size of 510 also
        // takes three, the last with count 0. The offset never passes the size, so the subtraction
        // cannot wrap.
        const size_t count = std::min<size_t>(size - offset, block.size());
        if (moved == 0 && count > 0)
            return -1;
        std::memcpy(destination + offset, block.data(), count);
        if (i == size / CFF::kXMLBlockSize)
            return int(size);
    }
}
