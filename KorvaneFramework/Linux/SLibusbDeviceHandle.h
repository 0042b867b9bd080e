/*
 * Exposes a raw libusb context and handle through the ISUSBDeviceHandle interface, so callers work
 * with the interface and not with libusb. It covers control transfers, configuration and interface
 * changes, and bulk transfers in a plain and an asynchronous form. Each transfer reports through
 * done as well as through its int result.
 */
#pragma once

#include "KorvaneFramework/Cmn/ISUSBDeviceHandle.h"

#include <vector>

struct libusb_context;
struct libusb_device_handle;

namespace KorvaneFramework::Common::USB {

// A device opened through libusb. Asynchronous transfers handle the context's events on the calling thread.
class SLibusbDeviceHandle final : public ISUSBDeviceHandle
{
public:
    // Takes over the open handle.
    SLibusbDeviceHandle(libusb_context* context, libusb_device_handle* handle);
    ~SLibusbDeviceHandle() override;
    // Copying is barred because the object takes over its handle: two copies would both hold the
    // same raw pointer as owner.
    SLibusbDeviceHandle(const SLibusbDeviceHandle&) = delete;
    SLibusbDeviceHandle& operator=(const SLibusbDeviceHandle&) = delete;

    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
        uint16_t length, uint32_t timeout, uint32_t& done) override;
    int getConfiguration(int& value) override;
    int setConfiguration(int value) override;
    int claimInterface(uint8_t number) override;
    int releaseInterface(uint8_t number) override;
    int bulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override;
    int asyncBulkTransfer(
        uint8_t endpoint, uint8_t* data, uint32_t size, uint32_t timeout, uint32_t& done) override;

private:
    libusb_context* m_context;
    libusb_device_handle* m_handle;
    std::vector<uint8_t> m_claimed;
};

} // namespace KorvaneFramework::Common::USB
