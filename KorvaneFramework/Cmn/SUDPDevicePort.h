#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SSocket.h"
#include "KorvaneFramework/Cmn/SUDPDeviceInfo.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

// A UDP socket bound to the description's local port and connected to the device's address and port: one
// datagram per write, one per read. Logs under "KF_CMN_NET", byte counts only.
class SUDPDevicePort : public ISDevicePort
{
public:
    explicit SUDPDevicePort(const SUDPDeviceInfo& info);
    ~SUDPDevicePort() override;

    bool releasePort() override;
    bool open() override;
    bool isOpened() const override;
    // One send of the datagram.
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    // One wait of at most the time-out and one receive.
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool resetReadBuffer() override;
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    bool close() override;
    bool getLocalIpAddress(TKFString& address) const override;
    bool getLocalIpAddress(IPv4Address& address) const override;
    bool getLocalIpAddress(IPv6Address& address) const override;

    // One datagram with broadcasting allowed on the socket.
    bool broadcastSend(const void* data, uint32_t size, uint32_t& sent) const;
    // The local address and port (host order) of the socket.
    bool getLocalAddressAndPort(TKFString& address, uint16_t& port) const;

private:
    SUDPDeviceInfo m_info;
    NetSDK::SSocket m_socket;
};

} // namespace KorvaneFramework::Common::Net
