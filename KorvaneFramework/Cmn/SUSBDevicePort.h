#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include <memory>

namespace KorvaneFramework::Common::USB {

class SUSBDevicePortImpl;

// The USB port: a copy of its description and the body that does the work. Blocking; one thread at a time.
class SUSBDevicePort final : public ISDevicePort
{
public:
    explicit SUSBDevicePort(const SUSBDeviceInfo& info);
    ~SUSBDevicePort() override;
    SUSBDevicePort(const SUSBDevicePort&) = delete;
    SUSBDevicePort& operator=(const SUSBDevicePort&) = delete;

    bool releasePort() override;
    bool open() override;
    bool isOpened() const override;
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool resetReadBuffer() override;
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    bool close() override;
    bool getLocalIpAddress(TKFString& address) const override;
    bool getLocalIpAddress(IPv4Address& address) const override;
    bool getLocalIpAddress(IPv6Address& address) const override;

    // The port's own description, filled with the found device's values once it is open.
    const SUSBDeviceInfo& deviceInfo() const { return m_info; }

private:
    bool localAddressNotSupported() const;

    SUSBDeviceInfo m_info;
    std::unique_ptr<SUSBDevicePortImpl> m_impl;
};

} // namespace KorvaneFramework::Common::USB
