#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SUSBDeviceHandle.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include <memory>

namespace KorvaneFramework::Common::USB {

// Control requests on endpoint zero of the device that the description names. Opening neither resets the
// device nor changes an active configuration, so a print job in progress is not disturbed.
class SUSBEPZPort final : public ISDevicePort
{
public:
    explicit SUSBEPZPort(SUSBDeviceInfo& info) : m_info(info) { }

    bool releasePort() override { return false; }
    bool open() override;
    bool isOpened() const override { return m_device != nullptr; }
    bool write(const void*, uint32_t, uint32_t&, uint32_t) override { return false; }
    bool read(void*, uint32_t, uint32_t&, uint32_t) override { return false; }
    bool resetReadBuffer() override { return true; }
    // True only when the data stage moved at least one byte.
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    bool close() override;
    bool getLocalIpAddress(TKFString&) const override { return false; }
    bool getLocalIpAddress(IPv4Address&) const override { return false; }
    bool getLocalIpAddress(IPv6Address&) const override { return false; }

private:
    SUSBDeviceInfo& m_info;
    std::unique_ptr<SUSBDeviceHandle> m_device;
};

} // namespace KorvaneFramework::Common::USB
