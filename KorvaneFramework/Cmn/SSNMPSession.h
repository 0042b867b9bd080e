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

class ISSNMPFunctor;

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
    // Receiver form: every answer without error status goes to receiver as a host of its own (the
    // answering address, this session's local address and the values of the listed objects). The receiver
    // must outlive the session.
    SSNMPSession(SSNMPHost& host, ISSNMPFunctor& receiver, const SSNMPOidDescList& oids,
        const TKFString& community, uint32_t timeoutMs);
    // Answers go to callback with argument; a null callback makes a synchronous session.
    SSNMPSession(SSNMPHost& host, Callback callback, void* argument, const SSNMPOidDescList& oids,
        const TKFString& community, uint32_t timeoutMs);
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
    // The receiver of the receiver form, else null.
    ISSNMPFunctor* getReceiver() const { return m_receiver; }
    // Whether answers from any address are taken (a broadcast or multicast request), or only those from
    // the host's own address.
    bool isAnyPeer() const { return m_any_peer; }
    void setAnyPeer(bool anyPeer) { m_any_peer = anyPeer; }

    // The receiver form's net-snmp callback; argument is the receiver. Never lets an exception through.
    static int SessionCallback(
        int operation, snmp_session* session, int requestId, snmp_pdu* pdu, void* argument);
    // The source address in the library's rendering of a packet's addresses ("UDP: [192.0.2.7]:161->[..]",
    // "UDP/IPv6: [fe80::1]:161"): the first bracketed text, from the word "IPv6" on when it occurs.
    static void extractIpAddress(const TKFString& formatted, TKFString& address, bool& isIPv6);
    // The characters after the first '[' up to the next ']' or the end; empty without '['.
    static void extractIpAddressFromSquareBrackets(const TKFString& text, TKFString& address);
    // The numeric text of the IPv6 source in a packet's address data (a socket address or the library's
    // address pair), else of the transport's peer; false, address unchanged, when there is none.
    static bool formatAddressIPv6(const void* transport, const void* data, int length, TKFString& address);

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
    bool m_any_peer = false;
    ISSNMPFunctor* m_receiver = nullptr;
    const SSNMPOidDescList& m_oids;
    TKFString m_community;
    Common::SDynamicBuffer<char> m_peer_name;
    Common::SDynamicBuffer<char> m_community_buffer;
    Common::SDynamicBuffer<char> m_local_name;
};

} // namespace KorvaneFramework::SNMPSDK
