/*
 * Makes and frees the TCP port for a device description. The port keeps its own copy of the
 * description, and createPort returns null when the allocation fails.
 */
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"

#include "KorvaneFramework/Cmn/STCPDevicePort.h"

#include <new>

namespace KorvaneFramework::Common::Net {

STCPDeviceInfo::STCPDeviceInfo(const STypes::AChar* address, uint16_t port) : SNetDeviceInfo(address, port)
{ }

ISDevicePort* STCPDeviceInfo::createPort() const
{
    return new (std::nothrow) STCPDevicePort(*this);
}

void STCPDeviceInfo::deletePort(ISDevicePort* port) const
{
    delete port;
}

} // namespace KorvaneFramework::Common::Net
