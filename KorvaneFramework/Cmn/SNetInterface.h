#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::NetSDK {

// One address of a local network interface, as numeric texts.
class SNetInterface
{
public:
    // Every text empty: the SNMP layer's "any address" entry.
    SNetInterface() = default;
    explicit SNetInterface(const TKFString& address);
    SNetInterface(const TKFString& address, const TKFString& hostName, const TKFString& netmask,
        const TKFString& network, const TKFString& broadcast);
    SNetInterface(const SNetInterface&) = default;
    SNetInterface& operator=(const SNetInterface&) = default;
    virtual ~SNetInterface() = default;

    TKFString m_address;
    // The address's name from a reverse look-up, or empty.
    TKFString m_host_name;
    TKFString m_netmask;
    // address AND netmask
    TKFString m_network;
    // (NOT netmask) OR network
    TKFString m_broadcast;
};

} // namespace KorvaneFramework::NetSDK
