#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUSBEPZPort.h"
#include "KorvaneFramework/Cmn/SUSBPipesPort.h"

namespace KorvaneFramework::Common::USB {

// The body of a USB port: the bulk pipes and endpoint zero, opened as the port mode says. Writes and reads
// always go to the pipes and control requests to endpoint zero; a channel the mode did not open fails them.
class SUSBDevicePortImpl final : public ISDevicePort
{
public:
    explicit SUSBDevicePortImpl(SUSBDeviceInfo& info);
    ~SUSBDevicePortImpl() override;

    // The body belongs to its outer port.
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

    // "OnlyPipes", "OnlyEPZ", "PipesAndEPZ" or "UNKNOWN!".
    static const char* portModeName(int32_t mode);

private:
    bool localAddressNotSupported() const;

    int32_t m_port_mode;
    int32_t m_io_type;
    SUSBPipesPort m_pipes_port;
    SUSBEPZPort m_epz_port;
};

} // namespace KorvaneFramework::Common::USB
