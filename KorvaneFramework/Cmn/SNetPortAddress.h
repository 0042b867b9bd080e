#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SSocket.h"

namespace KorvaneFramework::Common::Net {

// The local address of a network port's socket in the three forms of the port contract.
class SNetPortAddress
{
public:
    static bool text(const NetSDK::SSocket& socket, TKFString& address);
    // Only for an IPv4 socket.
    static bool bytes(const NetSDK::SSocket& socket, ISDevicePort::IPv4Address& address);
    // Only for an IPv6 socket.
    static bool bytes(const NetSDK::SSocket& socket, ISDevicePort::IPv6Address& address);
};

} // namespace KorvaneFramework::Common::Net
