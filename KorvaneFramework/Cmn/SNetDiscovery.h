#pragma once

#include "KorvaneFramework/Cmn/ISNetForEachFunctor.h"
#include "KorvaneFramework/Cmn/ISNetSearchFunctor.h"
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <functional>
#include <list>

namespace KorvaneFramework::SNMPSDK {
class SSNMPHost;
}

namespace KorvaneFramework::DiscoverySDK {

// Finds devices on the local network by one SNMP GET sent as an IPv4 broadcast and/or an IPv6 multicast
// from every local address, keeping those of the wanted kinds. The request mask of each operation selects
// the objects asked for and the facts filled. Every operation blocks the calling thread for at least one
// listening time per local address (plus the follow-up requests of each device found) and holds the SNMP
// state of that thread meanwhile.
class SNetDiscovery
{
public:
    enum Protocol { P_IPV4 = 0, P_IPV6 = 1, P_BOTH = 2 };

    SNetDiscovery() = default;
    explicit SNetDiscovery(SWhatDiscover what);
    SNetDiscovery(SWhatDiscover what, Protocol protocol);
    explicit SNetDiscovery(const TKFString& community);
    SNetDiscovery(const TKFString& community, Protocol protocol);
    SNetDiscovery(SWhatDiscover what, const TKFString& community);
    SNetDiscovery(SWhatDiscover what, const TKFString& community, Protocol protocol);

    const TKFString& getCommunity() const { return m_community; }
    void setCommunity(const Common::STypes::AChar* community) { m_community = community; }
    void setCommunity(const TKFString& community) { m_community = community; }
    Protocol getProtocol() const { return m_protocol; }
    void setProtocol(Protocol protocol) { m_protocol = protocol; }
    void setSyncRequestTimeout(uint32_t timeoutMs) { m_sync_timeout = timeoutMs; }
    void setAsyncRequestTimeout(uint32_t timeoutMs) { m_async_timeout = timeoutMs; }
    // Where the IPv4 and IPv6 requests go; the broadcast and all-nodes addresses unless changed (tests
    // point them at loopback agents).
    void setBroadcastTargets(const TKFString& ipv4, const TKFString& ipv6);

    // Every conforming device, once per address with addressOnly, else once per local address it
    // answered through.
    void forEachDevice(ISNetForEachFunctor& receiver, bool addressOnly, SRequestMask mask);
    // Appends the devices to the list, which is not cleared first.
    void getDevices(std::list<Common::Net::SNetDeviceInfo>& devices, bool addressOnly, SRequestMask mask);
    // The first device the predicate accepts.
    bool findDevice(ISNetSearchFunctor& predicate, SRequestMask mask);
    // The first device that matches the wanted one's filled facts (isInfoEqual2Etalon); wanted becomes it.
    bool findDevice(Common::Net::SNetDeviceInfo& wanted, SRequestMask mask);
    // Asks one address; true with info filled when it answers and conforms.
    bool findDeviceByIP(
        const Common::STypes::AChar* address, Common::Net::SNetDeviceInfo& info, SRequestMask mask);

    // Whether candidate has every fact that wanted has filled (addresses, identity, description,
    // location, hardware address); port, system name and interface count do not count.
    static bool isInfoEqual2Etalon(
        const Common::Net::SNetDeviceInfo& wanted, const Common::Net::SNetDeviceInfo& candidate);

private:
    // Offers every conforming device to visit until it answers true; whether one did.
    bool walk(bool addressOnly, SRequestMask mask,
        const std::function<bool(const Common::Net::SNetDeviceInfo&)>& visit);
    // A link-local peer gets the network prefix of the local address it answered through; its own address
    // becomes the second one.
    static void rewriteAddress(SNMPSDK::SSNMPHost& host);

    SWhatDiscover m_what_discover = kDiscoverAll;
    TKFString m_community = SNMPSDK::kDefaultCommunity;
    Protocol m_protocol = P_BOTH;
    // No operation reads it.
    uint32_t m_sync_timeout = kDiscoverySyncTimeoutMs;
    uint32_t m_async_timeout = kDiscoveryAsyncTimeoutMs;
    TKFString m_ipv4_target = kDiscoveryBroadcastIPv4;
    TKFString m_ipv6_target = kDiscoveryMulticastIPv6;
};

} // namespace KorvaneFramework::DiscoverySDK
