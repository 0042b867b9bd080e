/*
 * Adds a local port to a network device description and makes UDP ports from it. createPort
 * returns the typed factory's result, null when the allocation fails; the port copies the
 * description.
 */
#include "KorvaneFramework/Cmn/SUDPDeviceInfo.h"

#include "KorvaneFramework/Cmn/SUDPDevicePort.h"

#include <new>

namespace KorvaneFramework::Common::Net {

SUDPDeviceInfo::SUDPDeviceInfo(const SNetDeviceInfo& device, uint16_t localPort)
    : SNetDeviceInfo(device), m_local_port(localPort)
{ }

ISDevicePort* SUDPDeviceInfo::createPort() const
{
    return createSUDPDevicePort();
}

void SUDPDeviceInfo::deletePort(ISDevicePort* port) const
{
    delete port;
}

SUDPDevicePort* SUDPDeviceInfo::createSUDPDevicePort() const
{
    return new (std::nothrow) SUDPDevicePort(*this);
}

} // namespace KorvaneFramework::Common::Net
