/*
 * Extends the UDP description with the two further ports that a pair of sockets needs, and makes
 * the port that uses them. createPort goes through the typed factory, and both return null when
 * the allocation fails.
 */
#include "KorvaneFramework/Cmn/SUDPPairDeviceInfo.h"

#include "KorvaneFramework/Cmn/SUDPPairDevicePort.h"

#include <new>

namespace KorvaneFramework::Common::Net {

SUDPPairDeviceInfo::SUDPPairDeviceInfo(
    const SUDPDeviceInfo& device, uint16_t incomingRemotePort, uint16_t outgoingLocalPort)
    : SUDPDeviceInfo(device), m_incoming_remote_port(incomingRemotePort),
      m_outgoing_local_port(outgoingLocalPort)
{ }

ISDevicePort* SUDPPairDeviceInfo::createPort() const
{
    return createSUDPPairDevicePort();
}

void SUDPPairDeviceInfo::deletePort(ISDevicePort* port) const
{
    delete port;
}

SUDPPairDevicePort* SUDPPairDeviceInfo::createSUDPPairDevicePort() const
{
    return new (std::nothrow) SUDPPairDevicePort(*this);
}

} // namespace KorvaneFramework::Common::Net
