#pragma once

#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SSNMPHost.h"
#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"
#include "KorvaneFramework/Cmn/SSNMPOidValue.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

struct snmp_session;
struct snmp_pdu;
struct variable_list;

namespace KorvaneFramework::SNMPSDK {

// One open net-snmp single session to a host: SNMPv2c for an IPv6 peer, SNMPv1 otherwise. The host and the
// description list are referred to, not copied: both must outlive the session. Open from construction to
// destruction.
class SSNMPSession
{
public:
    class CreateFailedException
    { };
    // net-snmp's answer callback.
    using Callback
        = int (*)(int operation, snmp_session* session, int requestId, snmp_pdu* pdu, void* argument);

    // Synchronous form. Throws CreateFailedException when the peer does not resolve or the library refuses
    // the session.
    SSNMPSession(
        SSNMPHost& host, const SSNMPOidDescList& oids, const TKFString& community, uint32_t timeoutMs);
    ~SSNMPSession();
    SSNMPSession(const SSNMPSession&) = delete;
    SSNMPSession& operator=(const SSNMPSession&) = delete;

    SSNMPHost& getAddress() { return m_host; }
    const SSNMPOidDescList& getOidDescs() const { return m_oids; }
    void* getSession() { return m_session; }
    const void* getConstSession() const { return m_session; }
    bool isCallback() const { return m_callback; }
    bool isAbort() const { return m_abort; }
    void setAbort(bool abort) { m_abort = abort; }

    // The binding's value in the form value's description asks for; the value keeps what could be read.
    static bool getOidValue(const variable_list* binding, SSNMPOidValue& value);
    // The value as the library renders it for display (no MIB files are loaded); an empty value gives the
    // empty text.
    static bool getOidStringValue(const TKFString& oid, const variable_list* binding, TKFString& text);
    // A value of one of the integer types, as a signed 32-bit number.
    static bool getOidIntegerValue(const variable_list* binding, int32_t& value);
    // The value's raw bytes, whatever its type.
    static bool getOidByteBufferValue(
        const variable_list* binding, Common::SDynamicBuffer<unsigned char>& bytes);

private:
    void init(Callback callback, void* argument, uint32_t timeoutMs);

    void* m_session = nullptr;
    SSNMPHost& m_host;
    bool m_callback = false;
    bool m_abort = false;
    const SSNMPOidDescList& m_oids;
    TKFString m_community;
    Common::SDynamicBuffer<char> m_peer_name;
    Common::SDynamicBuffer<char> m_community_buffer;
    Common::SDynamicBuffer<char> m_local_name;
};

} // namespace KorvaneFramework::SNMPSDK
