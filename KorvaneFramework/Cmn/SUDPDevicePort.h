#pragma once

#include "KorvaneFramework/Cmn/SSocketDevicePort.h"
#include "KorvaneFramework/Cmn/SUDPDeviceInfo.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

// A UDP socket bound to the description's local port and connected to the device's address and port: one
// datagram per write, one per read.
class SUDPDevicePort : public SSocketDevicePort
{
public:
    explicit SUDPDevicePort(const SUDPDeviceInfo& info);

    bool open() override;
    // One send of the datagram.
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;

    // One datagram with broadcasting allowed on the socket.
    bool broadcastSend(const void* data, uint32_t size, uint32_t& sent) const;
    // The local address and port (host order) of the socket.
    bool getLocalAddressAndPort(TKFString& address, uint16_t& port) const;

private:
    SUDPDeviceInfo m_info;
};

} // namespace KorvaneFramework::Common::Net
