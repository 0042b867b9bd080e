#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SSocket.h"
#include "KorvaneFramework/Cmn/SUDPPairDeviceInfo.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

// Two UDP sockets to one device: writes leave from m_outgoing_local_port to m_port, reads arrive on
// m_local_port from m_incoming_remote_port. Open when both exist. Logs under "KF_CMN_NET", byte counts only.
class SUDPPairDevicePort : public ISDevicePort
{
public:
    explicit SUDPPairDevicePort(const SUDPPairDeviceInfo& info);
    ~SUDPPairDevicePort() override;

    bool releasePort() override;
    bool open() override;
    bool isOpened() const override;
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool resetReadBuffer() override;
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    // Both sockets; true only when both closed.
    bool close() override;
    // The outgoing socket's local address.
    bool getLocalIpAddress(TKFString& address) const override;
    bool getLocalIpAddress(IPv4Address& address) const override;
    bool getLocalIpAddress(IPv6Address& address) const override;

    // One datagram on the outgoing socket with broadcasting allowed.
    bool broadcastSend(const void* data, uint32_t size, uint32_t& sent) const;
    // The incoming socket's local address and port (host order).
    bool getLocalAddressAndPort(TKFString& address, uint16_t& port) const;

private:
    // Creates, binds and connects one socket; the lines name it by `role`.
    bool openSocket(NetSDK::SSocket& socket, const char* role, uint16_t localPort, uint16_t remotePort);

    SUDPPairDeviceInfo m_info;
    NetSDK::SSocket m_incoming;
    NetSDK::SSocket m_outgoing;
};

} // namespace KorvaneFramework::Common::Net
