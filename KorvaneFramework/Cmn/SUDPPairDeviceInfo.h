#pragma once

#include "KorvaneFramework/Cmn/SUDPDeviceInfo.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

class SUDPPairDevicePort;

// A device that answers from another port than it listens on: the paired port sends from
// m_outgoing_local_port to m_port and receives on m_local_port from m_incoming_remote_port.
class SUDPPairDeviceInfo : public SUDPDeviceInfo
{
public:
    SUDPPairDeviceInfo(
        const SUDPDeviceInfo& device, uint16_t incomingRemotePort, uint16_t outgoingLocalPort);
    SUDPPairDeviceInfo(const SUDPPairDeviceInfo&) = default;
    SUDPPairDeviceInfo& operator=(const SUDPPairDeviceInfo&) = default;

    // A new SUDPPairDevicePort.
    ISDevicePort* createPort() const override;
    void deletePort(ISDevicePort* port) const override;
    SUDPPairDevicePort* createSUDPPairDevicePort() const;

    uint16_t m_incoming_remote_port = 0;
    uint16_t m_outgoing_local_port = 0;
};

} // namespace KorvaneFramework::Common::Net
