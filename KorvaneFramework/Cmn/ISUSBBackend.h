#pragma once

#include "KorvaneFramework/Cmn/ISUSBDeviceHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneFramework::Common::USB {

// One endpoint of an interface, as its descriptor gives it.
struct SUSBEndpointEntry
{
    uint8_t address = 0;
    uint8_t attributes = 0;
    uint16_t maxPacketSize = 0;
};

// One interface (in one alternate setting) of a device's active configuration.
struct SUSBInterfaceEntry
{
    uint8_t number = 0;
    uint8_t alternateSetting = 0;
    uint8_t interfaceClass = 0;
    uint8_t configurationValue = 1;
    std::vector<SUSBEndpointEntry> endpoints;
};

// One attached device with the properties the framework matches on. A property the device does not have is
// nullopt.
struct SUSBDeviceEntry
{
    // The back end's name of the device, stable while it stays attached (for sysfs "1-2.3"); it serves as
    // the device's registry path.
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t locationId = 0;
    std::optional<std::string> serialNumber;
    std::optional<std::string> vendorName;
    std::optional<std::string> productName;
    uint8_t configurationCount = 0;
    std::vector<SUSBInterfaceEntry> interfaces;
};

// The USB transport of the framework: lists the attached devices and opens them. Implemented by libusb plus
// sysfs for real devices and by an in-process fake for tests. Listing reads no device and does not block on
// one; opening may. Safe to call from any thread.
class ISUSBBackend
{
public:
    virtual ~ISUSBBackend() = default;

    // The attached devices, in the system's order.
    virtual std::vector<SUSBDeviceEntry> listDevices() = 0;
    // The IEEE-1284 device ID that the system already read from the printer interface (the kernel's printer
    // driver offers it), without asking the device; nullopt when the system has none.
    virtual std::optional<std::string> systemDeviceId(const SUSBDeviceEntry& device, uint8_t interfaceNumber)
        = 0;
    // Opens the device for transfers without resetting it or changing its configuration; null and a result
    // code when it cannot be opened (gone, no permission).
    virtual std::unique_ptr<ISUSBDeviceHandle> open(const SUSBDeviceEntry& device, int& result) = 0;

    // The installed back end: libusb and sysfs unless a test installed another.
    static ISUSBBackend& instance();
    // Installs a back end for the whole process; nullptr restores the real one. Call it while no other
    // thread uses USB.
    static void install(ISUSBBackend* backend);
};

} // namespace KorvaneFramework::Common::USB
