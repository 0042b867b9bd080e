#pragma once

#include "KorvaneFramework/Cmn/ISBufferSize.h"
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include <memory>

namespace KorvaneFramework::Common::USB {

// The bulk pipes of the printer interface, through the inner port that the description's I/O type chooses
// (none for an unknown type). Reads keep what the device delivered beyond the size asked for and hand it out
// before asking the device again.
class SUSBPipesPort final : public ISDevicePort
{
public:
    explicit SUSBPipesPort(SUSBDeviceInfo& info);
    ~SUSBPipesPort() override;

    bool releasePort() override { return false; }
    bool open() override;
    bool isOpened() const override;
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool resetReadBuffer() override;
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    bool close() override;
    bool getLocalIpAddress(TKFString&) const override { return false; }
    bool getLocalIpAddress(IPv4Address&) const override { return false; }
    bool getLocalIpAddress(IPv6Address&) const override { return false; }

private:
    void dropReadAhead();

    SUSBDeviceInfo& m_info;
    std::unique_ptr<ISDevicePort> m_port;
    ISBufferSize* m_buffer_size = nullptr;
    SDynamicBuffer<unsigned char> m_read_ahead;
    uint32_t m_read_position = 0;
};

} // namespace KorvaneFramework::Common::USB
