#pragma once

#include "KorvaneFramework/Cmn/ISUSBBackend.h"

#include <filesystem>
#include <mutex>

struct libusb_context;

namespace KorvaneFramework::Common::USB {

// The USB back end of real devices: sysfs lists the devices with their descriptors and strings (no device is
// asked and no permission is needed), libusb opens them and moves the bytes. The libusb context is made on
// the first open and lives until the process ends.
class SLibusbBackend final : public ISUSBBackend
{
public:
    // sysfsRoot is the folder of the USB bus's devices.
    explicit SLibusbBackend(std::filesystem::path sysfsRoot = "/sys/bus/usb/devices");

    std::vector<SUSBDeviceEntry> listDevices() override;
    std::optional<std::string> systemDeviceId(
        const SUSBDeviceEntry& device, uint8_t interfaceNumber) override;
    std::unique_ptr<ISUSBDeviceHandle> open(const SUSBDeviceEntry& device, int& result) override;

    // The process's real back end.
    static SLibusbBackend& sharedBackend();
    // A libusb error as a result code of the framework.
    static int translate(int libusbError);

private:
    // The libusb context, made on first use; null when libusb cannot start.
    libusb_context* context();

    std::filesystem::path m_root;
    std::once_flag m_contextOnce;
    libusb_context* m_context = nullptr;
};

} // namespace KorvaneFramework::Common::USB
