/*
 * Sends SNMP GETs from one or more local addresses and gathers what comes back. Both kinds of
 * request turn the object's interface choice into a list of local addresses, then build a new
 * host, session, PDU and request for each usable entry, so one call may send several times. The
 * synchronous path fills a map of answers; the asynchronous path reports to a receiver, and the
 * overload with a host list only wraps that list in a collector. The calling thread must hold a
 * use of the library state, which a constructor takes for its own thread and the destructor gives
 * back.
 */
#include "KorvaneFramework/Cmn/SSNMP.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SSNMPApp.h"
#include "KorvaneFramework/Cmn/SSNMPHost.h"
#include "KorvaneFramework/Cmn/SSNMPOid.h"
#include "KorvaneFramework/Cmn/SSNMPPDU.h"
#include "KorvaneFramework/Cmn/SSNMPRequest.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include <sys/socket.h>
#include <vector>

namespace KorvaneFramework::SNMPSDK {
namespace {

using NetSDK::SNet;
using NetSDK::SNetInterface;

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_SNMP_SDK);
}

// The local addresses a request leaves from, in order; empty means the system's choice.
bool requestEntries(
    SSNMP::InterfaceUsing interfaceUsing, const TKFString& localAddress, std::vector<SNetInterface>& entries)
{
    switch (interfaceUsing) {
    case SSNMP::IU_LOCAL_ADDRESS:
        entries.emplace_back(localAddress);
        return true;
    case SSNMP::IU_ANY_ADDRESS:
        entries.emplace_back();
        return true;
    case SSNMP::IU_ALL_INTERFACES:
        entries.emplace_back();
        // Only the addresses are used: no reverse look-ups of their names.
        if (!SNet::getLocalNetInterfaces(entries, 0, false)) {
            logger().formattedReport("SSNMP::requestAsync: can't getLocalNetInterfaces");
            return false;
        }
        return true;
    }
    // Reached only with a value outside the enumeration; entries is then still empty, so
    // requestSync sends nothing and returns false.
    return true;
}

} // namespace

SSNMP::SSNMP(InterfaceUsing interfaceUsing, const TKFString& localAddress, const TKFString& community)
    : m_interface_using(interfaceUsing), m_local_address(localAddress), m_community(community)
{
    init();
}

// m_local_address stays empty here, so even IU_LOCAL_ADDRESS leads to the system's choice of
// address.
SSNMP::SSNMP(const TKFString& community, InterfaceUsing interfaceUsing)
    : m_interface_using(interfaceUsing), m_community(community)
{
    init();
}

SSNMP::SSNMP(InterfaceUsing interfaceUsing)
    : m_interface_using(interfaceUsing), m_community(kDefaultCommunity)
{
    init();
}

SSNMP::~SSNMP()
{
    deinit();
}

bool SSNMP::Initialize()
{
    return SSNMPApp::Initialize(SSNMPApp::m_default_name);
}

bool SSNMP::Deinitialize()
{
    return SSNMPApp::Deinitialize();
}

bool SSNMP::IsInitialized()
{
    return SSNMPApp::IsInitialized();
}

bool SSNMP::init()
{
    // This has to be asked before the use is taken below, because afterwards a successful start
    // would make it true. The warning goes out whenever this thread held no use yet, even if other
    // threads do.
    if (!SSNMPApp::IsInitialized()) {
        logger().formattedReport("WARNING! SNMP has been initialized for using in single thread!");
        logger().formattedReport("WARNING! For using SNMP in several threads, initialization should be "
                                 "invoked before first SSNMP object creating.");
    }
    // Every object holds a use of its own, so that no object's end can remove the state under another.
    m_initialized_here = SSNMPApp::Initialize(SSNMPApp::m_default_name);
    m_owner = std::this_thread::get_id();
    return m_initialized_here;
}

bool SSNMP::deinit()
{
    // Testing and clearing the flag makes a second call succeed without giving back a use that
    // something else on the owner thread still holds.
    if (!m_initialized_here)
        return true;
    m_initialized_here = false;
    return SSNMPApp::release(m_owner);
}

bool SSNMP::requestSync(const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
    SSNMPOidValueMap& answers, uint32_t timeoutMs)
{
    // A failed request never leaves earlier answers behind for the caller to take as its own.
    answers.clear();
    // The check concerns the calling thread: an object moved to a thread without a use is turned
    // away, although its own use still keeps the library up.
    if (!SSNMPApp::IsInitialized()) {
        logger().formattedReport("SSNMP::requestAsync: We MUST init smnp before using");
        return false;
    }
    std::vector<SNetInterface> entries;
    if (!requestEntries(m_interface_using, m_local_address, entries) || oids.empty())
        return false;
    // A local address of the other family cannot carry the request: the library would send it from the
    // system's choice again.
    TKFString resolved;
    SNet::SSocketFamily family = AF_INET;
    // When the conversion fails the request still goes ahead as for IPv4; family is set again so
    // that it holds whatever the failed call left in it.
    if (!SNet::convertDNS2IpAddress(host, resolved, true, &family))
        family = AF_INET;
    try {
        for (const SNetInterface& entry : entries) {
            const char* local = entry.m_address.c_str();
            // The blank entry passes because the system then picks the source address. For an IPv6
            // host, an IPv4 entry gives AF_INET, which differs from AF_INET6, and is skipped.
            if (*local && (SNet::isIpAddressIPv4(local) ? AF_INET : AF_INET6) != family)
                continue;
            // The host goes on as the caller wrote it; the conversion above serves only to learn
            // the family.
            SSNMPHost target(host, local);
            SSNMPSession session(target, oids, m_community, timeoutMs);
            SSNMPPDU pdu(session, kPDUTypeGet);
            // A GET names each object with a null value for the agent to fill in. A malformed OID
            // text throws here and ends the whole call.
            for (const SSNMPOidDesc& desc : oids)
                pdu.addNullValue(SSNMPOid(desc.m_oid));
            SSNMPRequest request(session, SSNMPRequest::RT_SYNC);
            // A local address that brings no answer does not end the loop; success is judged at
            // the end by whether answers holds anything.
            request.executeSync(pdu, answers);
        }
    } catch (const SSNMPSession::CreateFailedException&) {
        // An exception also gives up the local addresses not yet tried, and answers from earlier
        // ones are dropped, so the caller sees a plain failure.
        answers.clear();
    } catch (const SSNMPOid::CreateFailedException&) {
        answers.clear();
    } catch (const SSNMPPDU::CreateFailedException&) {
        answers.clear();
    } catch (const SSNMPRequest::CreateFailedException&) {
        answers.clear();
    }
    return !answers.empty();
}

// Entries are served one after another, each send followed by its own listening, so the waits add
// up: with three usable entries, timeoutMs 2000 and no device answering, the call takes about six
// seconds.
bool SSNMP::requestAsync(bool broadcast, const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
    ISSNMPFunctor& receiver, uint32_t timeoutMs)
{
    if (!SSNMPApp::IsInitialized()) {
        logger().formattedReport("SSNMP::requestAsync: We MUST init smnp before using");
        return false;
    }
    if (!host || oids.empty())
        return false;
    TKFString target(host);
    // Only a name is resolved; numeric text is used as it stands. The family and link-local tests
    // below need the numeric form.
    if (SNet::isIpAddressDNS(host) && !SNet::convertDNS2IpAddress(host, target, true, nullptr)) {
        logger().formattedReport("SSNMP::requestAsync: can't convert '%ts' 2 IP", host);
        return false;
    }
    const bool ipv6 = SNet::isIpAddressIPv6(target.c_str());
    std::vector<SNetInterface> entries;
    switch (m_interface_using) {
    case IU_LOCAL_ADDRESS:
        entries.emplace_back(m_local_address);
        break;
    case IU_ANY_ADDRESS:
        entries.emplace_back();
        break;
    case IU_ALL_INTERFACES:
        entries.emplace_back();
        // The listing is already limited to the target's family, so the family check in the loop
        // matters mostly for a local address given by the caller.
        if (!SNet::getLocalNetInterfaces(entries, ipv6 ? AF_INET6 : AF_INET, false)) {
            logger().formattedReport(ipv6 ? "SSNMP::requestAsync: can't getLocalNetInterfaces for IP_V6"
                                          : "SSNMP::requestAsync: can't getLocalNetInterfaces for IP_V4");
            return false;
        }
        break;
    }
    const bool linkLocal = SNet::isIpAddressIPv6LinkLocal(target.c_str());
    bool sent = false;
    try {
        for (const SNetInterface& entry : entries) {
            const char* local = entry.m_address.c_str();
            // A local address of the other family cannot carry the request.
            if (*local && SNet::isIpAddressIPv6(local) != ipv6)
                continue;
            // A link-local IPv6 address has meaning only on one link, so this has to happen before
            // target is read for the peer.
            if (linkLocal)
                SNet::StickIPv6Addresses(local, target);
            SSNMPHost peer(target.c_str(), local);
            // The session gets a fixed timeout of its own; the caller's timeoutMs governs the
            // listening in executeAsync.
            SSNMPSession session(peer, receiver, oids, m_community, kAsyncSessionTimeoutMs);
            SSNMPPDU pdu(session, kPDUTypeGet);
            for (const SSNMPOidDesc& desc : oids)
                pdu.addNullValue(SSNMPOid(desc.m_oid));
            logger().formattedReport("SSNMP::requestAsync: send request to '%ts' from '%ts', broadcast: %ts",
                target.c_str(), local, broadcast ? "YES" : "NO");
            SSNMPRequest request(session, broadcast ? SSNMPRequest::RT_BROADCAST : SSNMPRequest::RT_ASYNC);
            // One successful send is enough: sent is never set back, so a later entry that cannot
            // send does not spoil the result.
            if (request.executeAsync(pdu, timeoutMs))
                sent = true;
        }
    } catch (const SSNMPSession::CreateFailedException&) {
        // Unlike a failed send, an exception abandons the remaining entries and makes the call
        // false, even if earlier sends worked. Hosts already handed to the receiver stay with it.
        logger().formattedReport("SSNMP::requestAsync: ERROR: SSNMPSession::CreateFailedException");
        return false;
    } catch (const SSNMPOid::CreateFailedException&) {
        logger().formattedReport("SSNMP::requestAsync: ERROR: SSNMPOid::CreateFailedException");
        return false;
    } catch (const SSNMPPDU::CreateFailedException&) {
        logger().formattedReport("SSNMP::requestAsync: ERROR: SSNMPPDU::CreateFailedException");
        return false;
    } catch (const SSNMPRequest::CreateFailedException&) {
        logger().formattedReport("SSNMP::requestAsync: ERROR: SSNMPRequest::CreateFailedException");
        return false;
    }
    return sent && receiver.getCounter() != 0;
}

bool SSNMP::requestAsync(bool broadcast, const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
    SSNMPHostList& hosts, bool addressOnly, uint32_t timeoutMs)
{
    // The collector may be a local object because the listening ends before the inner call
    // returns; the hosts found remain in the caller's list.
    SSNMPGetAllHostFunctor collector(hosts, addressOnly);
    return requestAsync(broadcast, host, oids, collector, timeoutMs);
}

} // namespace KorvaneFramework::SNMPSDK
