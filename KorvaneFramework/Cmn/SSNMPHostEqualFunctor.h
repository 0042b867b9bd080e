#pragma once

#include "KorvaneFramework/Cmn/SSNMPHost.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstring>

namespace KorvaneFramework::SNMPSDK {

// Whether a host is the one with this peer address and, unless only the address counts, this local address.
class SSNMPHostEqualFunctor
{
public:
    SSNMPHostEqualFunctor(const TKFString& address, const TKFString& localAddress, bool addressOnly)
        : m_address(address), m_local_address(localAddress), m_address_only(addressOnly)
    { }

    bool operator()(const SSNMPHost& host) const
    {
        return std::strcmp(host.m_address.c_str(), m_address.c_str()) == 0
            && (m_address_only || std::strcmp(host.m_local_address.c_str(), m_local_address.c_str()) == 0);
    }

private:
    TKFString m_address;
    TKFString m_local_address;
    bool m_address_only;
};

} // namespace KorvaneFramework::SNMPSDK
