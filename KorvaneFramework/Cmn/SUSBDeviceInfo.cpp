/*
 * Makes and destroys USB ports on the heap, each port starting from its own copy of this
 * description.
 */
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include "KorvaneFramework/Cmn/SUSBDevicePort.h"

namespace KorvaneFramework::Common::USB {

ISDevicePort* SUSBDeviceInfo::createPort() const
{
    return new SUSBDevicePort(*this);
}

void SUSBDeviceInfo::deletePort(ISDevicePort* port) const
{
    delete port;
}

} // namespace KorvaneFramework::Common::USB
