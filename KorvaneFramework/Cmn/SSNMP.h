#pragma once

#include "KorvaneFramework/Cmn/ISSNMPFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPGetAllHostFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"
#include "KorvaneFramework/Cmn/SSNMPOidValue.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <thread>

namespace KorvaneFramework::SNMPSDK {

// The front of the SNMP layer: synchronous and asynchronous GETs with one community from the local addresses
// the interface choice names. Each object holds a use of the library state (SSNMPApp) for its life, taken on
// the thread that makes it; Initialize and Deinitialize bracket longer work of one thread. Requests block
// their thread; requests of several threads wait for their devices at the same time while the library itself
// is entered by one of them at a time. An object belongs to one thread.
class SSNMP
{
public:
    enum InterfaceUsing {
        // The system's choice of local address, then every address of every local interface that is up.
        IU_ALL_INTERFACES = 0,
        // The object's local address only.
        IU_LOCAL_ADDRESS = 1,
        // The system's choice only.
        IU_ANY_ADDRESS = 2,
    };

    SSNMP(InterfaceUsing interfaceUsing, const TKFString& localAddress, const TKFString& community);
    SSNMP(const TKFString& community, InterfaceUsing interfaceUsing);
    // Community "public".
    explicit SSNMP(InterfaceUsing interfaceUsing);
    ~SSNMP();
    SSNMP(const SSNMP&) = delete;
    SSNMP& operator=(const SSNMP&) = delete;

    static bool Initialize();
    static bool Deinitialize();
    static bool IsInitialized();

    // One GET of every listed OID from host (numeric IPv4 or IPv6 text, or a host name), sent once per
    // local address of the interface choice, each waiting timeoutMs per try. answers is cleared first and
    // ends with the answers of the last exchange the agent answered without error status, one per requested
    // object it holds, under the description's text. True when it holds at least one; otherwise false with
    // answers empty.
    bool requestSync(const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
        SSNMPOidValueMap& answers, uint32_t timeoutMs);

    // One GET of every listed OID to host (a name is resolved first), or as a broadcast, sent once per
    // local address of the interface choice (for choice 0 those of the target's family). After each
    // send it listens until timeoutMs pass without an answer, handing every answer to receiver, which may
    // ask to stop that listening. True when a request went out and the receiver's counter is not 0.
    bool requestAsync(bool broadcast, const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
        ISSNMPFunctor& receiver, uint32_t timeoutMs);
    // The same, collecting the answering hosts into hosts (not cleared first) as SSNMPGetAllHostFunctor
    // does.
    bool requestAsync(bool broadcast, const Common::STypes::AChar* host, const SSNMPOidDescList& oids,
        SSNMPHostList& hosts, bool addressOnly, uint32_t timeoutMs);

private:
    bool init();
    bool deinit();

    InterfaceUsing m_interface_using;
    TKFString m_local_address;
    TKFString m_community;
    bool m_initialized_here = false;
    // The thread whose use of the state the object holds.
    std::thread::id m_owner;
};

} // namespace KorvaneFramework::SNMPSDK
