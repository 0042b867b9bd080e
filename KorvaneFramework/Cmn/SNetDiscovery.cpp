/*
 * Sends SNMP requests, turns the hosts that answer into device descriptions and hands on those of
 * the wanted kind. The list and search operations are thin wrappers round walk, whose visit
 * callback stops it by answering true; findDeviceByIP takes the same steps for one address. In
 * both, a host's address is rewritten first, then the host is tested for the wanted kind, and only
 * then is it written into an SNetDeviceInfo. One request mask serves the objects asked for, the
 * test and the filling, so the three must stay in step.
 */
#include "KorvaneFramework/Cmn/SNetDiscovery.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SDiscoveryHost.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SSNMP.h"

#include <cstring>

namespace KorvaneFramework::DiscoverySDK {
namespace {

using Common::Net::SNetDeviceInfo;
using NetSDK::SNet;
using SNMPSDK::SSNMP;
using SNMPSDK::SSNMPHost;
using SNMPSDK::SSNMPHostList;
using SNMPSDK::SSNMPOidDescList;

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_DISCOVERY_SDK);
}

// An empty wanted text matches anything; otherwise the texts are equal.
bool matches(const TKFString& wanted, const TKFString& candidate)
{
    return wanted.empty() || std::strcmp(wanted.c_str(), candidate.c_str()) == 0;
}

} // namespace

// Whatever a constructor leaves out keeps its default from the class: all kinds, the default
// community and both protocols.
SNetDiscovery::SNetDiscovery(SWhatDiscover what) : m_what_discover(what)
{ }

SNetDiscovery::SNetDiscovery(SWhatDiscover what, Protocol protocol)
    : m_what_discover(what), m_protocol(protocol)
{ }

SNetDiscovery::SNetDiscovery(const TKFString& community) : m_community(community)
{ }

SNetDiscovery::SNetDiscovery(const TKFString& community, Protocol protocol)
    : m_community(community), m_protocol(protocol)
{ }

SNetDiscovery::SNetDiscovery(SWhatDiscover what, const TKFString& community)
    : m_what_discover(what), m_community(community)
{ }

SNetDiscovery::SNetDiscovery(SWhatDiscover what, const TKFString& community, Protocol protocol)
    : m_what_discover(what), m_community(community), m_protocol(protocol)
{ }

void SNetDiscovery::setBroadcastTargets(const TKFString& ipv4, const TKFString& ipv6)
{
    m_ipv4_target = ipv4;
    m_ipv6_target = ipv6;
}

void SNetDiscovery::rewriteAddress(SSNMPHost& host)
{
    // Only a link-local peer is rewritten: another peer's address is already the one to use, and another
    // prefix would name a device that is not there.
    if (!SNet::isIpAddressIPv6LinkLocal(host.m_address.c_str()))
        return;
    // StickIPv6Addresses drops the scope even when it fails, so it works on a copy and m_address
    // keeps its scope in that case. A peer fe80::1 whose local address is 2001:db8:0:5::9 becomes
    // 2001:db8:0:5::1.
    TKFString rewritten = host.m_address;
    if (SNet::StickIPv6Addresses(host.m_local_address.c_str(), rewritten)) {
        host.m_alternate_address = host.m_address;
        host.m_address = rewritten;
    } else {
        host.m_alternate_address = host.m_address;
    }
}

// Answers true only when visit accepted a device; a failed request, an unknown protocol and a walk
// that reaches the end all give false.
bool SNetDiscovery::walk(
    bool addressOnly, SRequestMask mask, const std::function<bool(const SNetDeviceInfo&)>& visit)
{
    SSNMPOidDescList oids;
    CreateOidDesc(mask, oids);
    SSNMPHostList hosts;
    // Takes the SNMP state for the whole walk: the follow-up requests of the hosts run inside it.
    SSNMP snmp(m_community, SSNMP::IU_ALL_INTERFACES);
    switch (m_protocol) {
    case P_IPV4:
        if (!snmp.requestAsync(true, m_ipv4_target.c_str(), oids, hosts, addressOnly, m_async_timeout))
            return false;
        break;
    case P_IPV6:
        if (!snmp.requestAsync(true, m_ipv6_target.c_str(), oids, hosts, addressOnly, m_async_timeout))
            return false;
        break;
    case P_BOTH:
        // The results are ignored so that the failure of one family does not lose the devices of
        // the other. Both requests get the same host list.
        snmp.requestAsync(true, m_ipv4_target.c_str(), oids, hosts, addressOnly, m_async_timeout);
        snmp.requestAsync(true, m_ipv6_target.c_str(), oids, hosts, addressOnly, m_async_timeout);
        break;
    default:
        return false;
    }
    for (const SSNMPHost& answered : hosts) {
        // The answers are read through a const reference, so the rewriting needs a copy. It must
        // come before SDiscoveryHost is built from the host, or the test and the facts would start
        // from the old address.
        SSNMPHost host(answered);
        rewriteAddress(host);
        const SDiscoveryHost discovered(host, m_community, m_async_timeout);
        if (!discovered.isConform(m_what_discover, mask))
            continue;
        SNetDeviceInfo info;
        discovered.fillInfo(info, mask);
        if (visit(info))
            return true;
    }
    return false;
}

void SNetDiscovery::forEachDevice(ISNetForEachFunctor& receiver, bool addressOnly, SRequestMask mask)
{
    walk(addressOnly, mask, [&receiver](const SNetDeviceInfo& info) {
        receiver.execute(info);
        return false;
    });
}

void SNetDiscovery::getDevices(std::list<SNetDeviceInfo>& devices, bool addressOnly, SRequestMask mask)
{
    walk(addressOnly, mask, [&devices](const SNetDeviceInfo& info) {
        devices.push_back(info);
        return false;
    });
}

bool SNetDiscovery::findDevice(ISNetSearchFunctor& predicate, SRequestMask mask)
{
    return walk(true, mask, [&predicate](const SNetDeviceInfo& info) { return predicate.execute(info); });
}

bool SNetDiscovery::findDevice(SNetDeviceInfo& wanted, SRequestMask mask)
{
    return walk(true, mask, [&wanted](const SNetDeviceInfo& info) {
        // wanted is overwritten only on a match, and true then ends the walk, so no later host is
        // compared with the new contents.
        if (!isInfoEqual2Etalon(wanted, info))
            return false;
        wanted = info;
        return true;
    });
}

bool SNetDiscovery::findDeviceByIP(
    const Common::STypes::AChar* address, SNetDeviceInfo& info, SRequestMask mask)
{
    SSNMPOidDescList oids;
    CreateOidDesc(mask, oids);
    SSNMPHostList hosts;
    SSNMP snmp(m_community, SSNMP::IU_ALL_INTERFACES);
    // The first argument is false here and true in walk: one given address is asked, so the
    // protocol and the broadcast targets play no part.
    if (!snmp.requestAsync(false, address, oids, hosts, true, m_async_timeout)) {
        logger().formattedReport("SNetDiscovery::findDeviceByIP: can't find device by ip '%ts'", address);
        return false;
    }
    if (hosts.empty()) {
        logger().formattedReport("SNetDiscovery::findDeviceByIP: can't get OIDs from ip '%ts'", address);
        return false;
    }
    SSNMPHost host(hosts.front());
    rewriteAddress(host);
    const SDiscoveryHost discovered(host, m_community, m_async_timeout);
    if (!discovered.isConform(m_what_discover, mask)) {
        logger().formattedReport("SNetDiscovery::findDeviceByIP: device is not conform to what_discover");
        return false;
    }
    // info is first touched here, so each failure above leaves it as it was.
    discovered.fillInfo(info, mask);
    return true;
}

bool SNetDiscovery::isInfoEqual2Etalon(const SNetDeviceInfo& wanted, const SNetDeviceInfo& candidate)
{
    // The second address counts only when the wanted first one is empty; rewriteAddress puts a
    // link-local peer's own address there. When every compared text of wanted is empty, any
    // candidate matches.
    if (!wanted.m_ip_address.empty()) {
        if (!matches(wanted.m_ip_address, candidate.m_ip_address))
            return false;
    } else if (!matches(wanted.m_alternate_address, candidate.m_alternate_address)) {
        return false;
    }
    return matches(wanted.m_local_address, candidate.m_local_address)
        && matches(wanted.m_extra_address, candidate.m_extra_address)
        && matches(wanted.m_model_name, candidate.m_model_name)
        && matches(wanted.m_vendor_name, candidate.m_vendor_name)
        && matches(wanted.m_serial_number, candidate.m_serial_number)
        && matches(wanted.m_description, candidate.m_description)
        && matches(wanted.m_ieee1284_id, candidate.m_ieee1284_id)
        && matches(wanted.m_system_location, candidate.m_system_location)
        && matches(wanted.m_hardware_address, candidate.m_hardware_address);
}

} // namespace KorvaneFramework::DiscoverySDK
