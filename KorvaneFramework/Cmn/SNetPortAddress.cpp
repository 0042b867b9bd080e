/*
 * Reports a socket's own address by asking the socket afresh on each call. The text form accepts
 * whichever family the socket reports, while the two byte forms share one template that also
 * requires the family to match.
 */
#include "KorvaneFramework/Cmn/SNetPortAddress.h"

#include <sys/socket.h>

namespace KorvaneFramework::Common::Net {
namespace {

template <size_t N>
bool localBytes(const NetSDK::SSocket& socket, int family, SStaticBuffer<unsigned char, N>& address)
{
    NetSDK::SSocket::SSocketFamily found = 0;
    SDynamicBuffer<unsigned char> bytes;
    uint32_t scope = 0;
    TKFString text;
    uint16_t port = 0;
    // The family is compared before the copy, so address stays untouched when the query fails or
    // the socket is of the other family.
    return socket.getLocalIpAddressInfo(found, bytes, scope, text, port) && found == family
        && address.init(bytes.getConstPtr(0), bytes.size());
}

} // namespace

bool SNetPortAddress::text(const NetSDK::SSocket& socket, TKFString& address)
{
    NetSDK::SSocket::SSocketFamily family = 0;
    SDynamicBuffer<unsigned char> bytes;
    uint32_t scope = 0;
    uint16_t port = 0;
    return socket.getLocalIpAddressInfo(family, bytes, scope, address, port);
}

bool SNetPortAddress::bytes(const NetSDK::SSocket& socket, ISDevicePort::IPv4Address& address)
{
    return localBytes(socket, AF_INET, address);
}

bool SNetPortAddress::bytes(const NetSDK::SSocket& socket, ISDevicePort::IPv6Address& address)
{
    return localBytes(socket, AF_INET6, address);
}

} // namespace KorvaneFramework::Common::Net
