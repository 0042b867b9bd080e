#pragma once

#include "KorvaneFramework/Cmn/ISUSBDeviceHandle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One device found by vendor and product id: the interface that requests go to (empty when none was
// obtained), the device's name and its location id.
struct KyrUSBDevice
{
    std::unique_ptr<KorvaneFramework::Common::USB::ISUSBDeviceHandle> deviceInterface;
    std::string name;
    uint32_t locationId = 0;
};

// One attached USB device as the device list gives it.
struct KyrUSBDeviceEntry
{
    std::string ModelName;
    std::optional<std::string> SerialNumber;
    int Vid = 0;
    int Pid = 0;
};

// The command filter's own USB access, through the project's USB back end: lists the attached devices, finds
// one by vendor and product id (and serial number, when one is given) and sends it vendor requests on
// endpoint zero without claiming an interface. Every operation blocks while the device answers (5 s at most
// per request). One thread.
class IOKyrUSB
{
public:
    void setDebugValue(bool debug) { m_dbgVal = debug; }

    // Appends every attached device to the list; 0 when the system listed at least one device, else -1.
    int getUsbDevList(std::vector<KyrUSBDeviceEntry>& list) const;
    // Fills the record with the attached device of these identifiers whose serial number matches (ignoring
    // case); an empty serial number takes the last device of the identifiers. 0 when the record holds a
    // device interface, else -1.
    static int UsbInit(KyrUSBDevice& device, int vendorId, int productId, const std::string& serialNumber);
    // Finds the device as UsbInit does and keeps it for the requests that follow; 0 or -1.
    int initDevVID(int vendorId, int productId, const std::string& serialNumber);
    // One control request with a completion time-out (ms); the bytes moved, 0 when it failed.
    static int UsbDeviceRequest(KorvaneFramework::Common::USB::ISUSBDeviceHandle* deviceInterface,
        uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, void* buffer, uint16_t length,
        uint32_t timeout);
    // The request on the device that initDevVID kept; 0 bytes when there is none.
    int getUsbDeviceRequestVID(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
        void* buffer, uint16_t length, uint32_t timeout);
    // Closes the kept device.
    void releasePDev();

    // The status document into destination (capacity bytes): its size, or -1 when the device cannot be
    // found, refuses ("MPS-MODE"), announces nothing or more than capacity, or a block does not arrive.
    static int getXMLSpec(
        uint8_t* destination, size_t capacity, int vendorId, int productId, const std::string& serialNumber);
    // The scan document the same way, without the refusal test.
    static int getScanXMLSpec(
        uint8_t* destination, size_t capacity, int vendorId, int productId, const std::string& serialNumber);

private:
    static int getDocument(uint8_t request, bool refusalTest, uint8_t* destination, size_t capacity,
        int vendorId, int productId, const std::string& serialNumber);

    bool m_dbgVal = false;
    std::unique_ptr<KyrUSBDevice> m_ppDev;
};
