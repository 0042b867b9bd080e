/*
 * Sets up a device description from an address and a port, with port operations that create null
 * and delete nothing.
 */
#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

namespace KorvaneFramework::Common::Net {

SNetDeviceInfo::SNetDeviceInfo(const STypes::AChar* address, uint16_t port)
    : m_ip_address(address), m_port(port)
{ }

ISDevicePort* SNetDeviceInfo::createPort() const
{
    return nullptr;
}

void SNetDeviceInfo::deletePort(ISDevicePort* /*port*/) const
{ }

} // namespace KorvaneFramework::Common::Net
