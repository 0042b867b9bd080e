/*
 * Opens one Net-SNMP session to a host and turns what comes back into answers by OID text. The
 * constructors leave the opening to init, which throws when the peer cannot be resolved or the
 * session cannot be opened. In asynchronous use the library calls SessionCallback while
 * SSNMPRequest reads the socket; it finds the object through myvoid, works out the sender,
 * converts the listed bindings and passes them to the receiver. Synchronous requests call
 * getOidValue themselves. The library keeps this object's address, so the object must stay in
 * place until its destructor closes the session.
 */
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include "KorvaneFramework/Cmn/ISSNMPFunctor.h"
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SSNMPApp.h"
#include "KorvaneFramework/Cmn/SSNMPOid.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <netdb.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace KorvaneFramework::SNMPSDK {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_SNMP_SDK);
}

// A NUL-terminated copy of text.
bool copyText(const char* text, Common::SDynamicBuffer<char>& buffer)
{
    const size_t length = std::strlen(text);
    if (!buffer.resize(length + 1))
        return false;
    std::memcpy(buffer.getPtr(0), text, length + 1);
    return true;
}

// Whether two numeric address texts name the same address (an IPv6 scope aside).
bool sameAddress(const TKFString& a, const TKFString& b)
{
    using NetSDK::SNet;
    // Compares bytes, not text, because one IPv6 address has many spellings: "fe80::1" and
    // "FE80:0:0:0:0:0:0:1" give the same 16 bytes.
    uint8_t first[16], second[16];
    if (SNet::isIpAddressIPv4(a.c_str()) && SNet::isIpAddressIPv4(b.c_str()))
        return SNet::inet_pton(AF_INET, a.c_str(), first) == 1
            && SNet::inet_pton(AF_INET, b.c_str(), second) == 1 && std::memcmp(first, second, 4) == 0;
    const TKFString plainA = NetSDK::ThrowOffScopeIdFromIPv6(a.c_str());
    const TKFString plainB = NetSDK::ThrowOffScopeIdFromIPv6(b.c_str());
    return SNet::inet_pton6(plainA.c_str(), first) == 1 && SNet::inet_pton6(plainB.c_str(), second) == 1
        && std::memcmp(first, second, 16) == 0;
}

// The host of one answer: its source, the session's local address and the values of the listed objects
// the answer holds.
SSNMPHost answeringHost(SSNMPSession& self, const netsnmp_pdu& pdu, const TKFString& address)
{
    // The local name this object gave the library: its copy of the session may not keep one.
    SSNMPHost host(address, self.getAddress().m_local_address);
    const SSNMPOidDescList& descs = self.getOidDescs();
    for (const netsnmp_variable_list* binding = pdu.variables; binding; binding = binding->next_variable) {
        // The SSNMPOid constructor throws for such a count. Skipping the binding keeps the rest of
        // the answer, where a throw would reach the callback's catch and end the listening.
        if (binding->name_length == 0 || binding->name_length > kMaxOidLength)
            continue;
        uint32_t subIds[kMaxOidLength];
        for (size_t i = 0; i < binding->name_length; ++i)
            subIds[i] = uint32_t(binding->name[i]);
        const SSNMPOid oid(subIds, uint32_t(binding->name_length));
        for (const SSNMPOidDesc& desc : descs) {
            if (std::strcmp(desc.m_oid.c_str(), oid.getText().c_str()) != 0)
                continue;
            SSNMPOidValue value(desc);
            // A binding that cannot be converted is left out of the host, unlike in executeSync,
            // which keeps it as an empty answer.
            if (SSNMPSession::getOidValue(binding, value))
                host.addOidValue(oid.getText(), value);
            // The first description with this OID decides the form of the value; a later duplicate
            // is not looked at.
            break;
        }
    }
    return host;
}

} // namespace

SSNMPSession::SSNMPSession(
    SSNMPHost& host, const SSNMPOidDescList& oids, const TKFString& community, uint32_t timeoutMs)
    : m_host(host), m_oids(oids), m_community(community)
{
    init(nullptr, nullptr, timeoutMs);
}

SSNMPSession::SSNMPSession(SSNMPHost& host, ISSNMPFunctor& receiver, const SSNMPOidDescList& oids,
    const TKFString& community, uint32_t timeoutMs)
    : m_host(host), m_receiver(&receiver), m_oids(oids), m_community(community)
{
    init(&SessionCallback, &receiver, timeoutMs);
}

SSNMPSession::SSNMPSession(SSNMPHost& host, Callback callback, void* argument, const SSNMPOidDescList& oids,
    const TKFString& community, uint32_t timeoutMs)
    : m_host(host), m_oids(oids), m_community(community)
{
    init(callback, argument, timeoutMs);
}

// The return value steers the library: 0 keeps the request open so that more answers to it can
// arrive, as a broadcast needs, and 1 ends it. Answers with an error status or from the wrong
// sender therefore return 0, and so does an answer after which the receiver wants more.
int SSNMPSession::SessionCallback(
    int operation, snmp_session* session, int /*requestId*/, snmp_pdu* pdu, void* argument)
{
    logger().formattedReport("SSNMPSession::SessionCallback: operation = %d", operation);
    if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) {
        logger().formattedReport(
            "SSNMPSession::SessionCallback: operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE");
        return 1;
    }
    logger().formattedReport("SSNMPSession::SessionCallback: pdu->errstat = %d", int(pdu->errstat));
    if (pdu->errstat != SNMP_ERR_NOERROR)
        return 0;
    // The myvoid pointer was set to this object in init, while the argument is the receiver that
    // the constructor passed as callback data.
    auto* self = static_cast<SSNMPSession*>(session->myvoid);
    auto* receiver = static_cast<ISSNMPFunctor*>(argument);
    netsnmp_transport* transport = self ? snmp_sess_transport(self->m_session) : nullptr;
    if (!transport || !receiver) {
        logger().formattedReport(
            "SSNMPSession::SessionCallback: Stop receive answers from our request (transport == NULL)");
        return 1;
    }
    // C code called us: nothing may be thrown back into it.
    try {
        TKFString address;
        bool isIPv6 = false;
        if (transport->f_fmtaddr) {
            char* formatted = transport->f_fmtaddr(nullptr, pdu->transport_data, pdu->transport_data_length);
            if (formatted) {
                logger().formattedReport("SSNMPSession::SessionCallback: formatted address: %s", formatted);
                extractIpAddress(TKFString(formatted), address, isIPv6);
                // The transport allocates the formatted text with malloc and leaves it to the
                // caller to free.
                std::free(formatted);
            }
        }
        // Renders the source again from its binary form. The result can be ignored: on failure the
        // address keeps the text taken from the brackets.
        if (isIPv6)
            formatAddressIPv6(transport, pdu->transport_data, pdu->transport_data_length, address);
        logger().formattedReport("SSNMPSession::SessionCallback: ipaddress = %ts", address.c_str());
        // A request to one address takes its answer from there only; request ids alone are easily guessed.
        if (!self->m_any_peer && !sameAddress(address, self->m_host.m_address)) {
            logger().formattedReport("SSNMPSession::SessionCallback: answer from '%ts' ignored, asked '%ts'",
                address.c_str(), self->m_host.m_address.c_str());
            return 0;
        }
        const SSNMPHost host = answeringHost(*self, *pdu, address);
        // Raised before execute and only for an accepted answer: executeAsync compares this
        // counter around each read and restarts its wait only when it has changed. Packets dropped
        // above leave the deadline alone.
        receiver->raiseCounter();
        if (!receiver->execute(host))
            return 0;
    } catch (...) {
        logger().formattedReport("SSNMPSession::SessionCallback: answer dropped, out of memory");
    }
    // Reached when the receiver returns true or an exception was caught. The flag makes
    // executeAsync leave its loop after the current read.
    self->m_abort = true;
    logger().formattedReport("SSNMPSession::SessionCallback: abort by user");
    return 1;
}

void SSNMPSession::extractIpAddress(const TKFString& formatted, TKFString& address, bool& isIPv6)
{
    const std::string_view text(formatted.c_str(), formatted.length());
    size_t start = 0;
    isIPv6 = false;
    for (size_t i = 0; i + 4 <= text.size(); ++i) {
        if (strncasecmp(text.data() + i, "IPv6", 4) == 0) {
            start = i;
            isIPv6 = true;
            break;
        }
    }
    extractIpAddressFromSquareBrackets(TKFString(formatted.c_str() + start), address);
}

void SSNMPSession::extractIpAddressFromSquareBrackets(const TKFString& text, TKFString& address)
{
    const std::string_view view(text.c_str(), text.length());
    const size_t open = view.find('[');
    if (open == std::string_view::npos) {
        address.clear();
        return;
    }
    const size_t close = view.find(']', open + 1);
    // Without a closing bracket the rest of the text counts as the address: "x[abc" has open = 1
    // and end = 5, so 5 - 1 - 1 = 3 characters are taken.
    const size_t end = close == std::string_view::npos ? view.size() : close;
    address.assign(view.data() + open + 1, uint32_t(end - open - 1));
}

bool SSNMPSession::formatAddressIPv6(const void* transport, const void* data, int length, TKFString& address)
{
    // The form of the packet's address data is told by its length alone. A plain IPv6 socket
    // address comes first, then the library's address pair, and the transport's own remote address
    // serves only when neither fits.
    const sockaddr* source = nullptr;
    socklen_t sourceLength = 0;
    if (data && length == int(sizeof(sockaddr_in6))) {
        source = static_cast<const sockaddr*>(data);
        sourceLength = sizeof(sockaddr_in6);
    } else if (data && length == int(sizeof(netsnmp_indexed_addr_pair))) {
        // The library's pair of the packet's source and the local address it arrived on.
        source = &static_cast<const netsnmp_indexed_addr_pair*>(data)->remote_addr.sa;
        sourceLength = sizeof(sockaddr_in6);
    } else if (const auto* own = static_cast<const netsnmp_transport*>(transport);
               own && own->remote && own->remote_length > 0) {
        source = reinterpret_cast<const sockaddr*>(own->remote);
        sourceLength = socklen_t(own->remote_length);
    }
    // The transport's remote address may belong to another family or be shorter, so both are
    // checked before getnameinfo reads a full sockaddr_in6.
    if (!source || source->sa_family != AF_INET6 || sourceLength < socklen_t(sizeof(sockaddr_in6)))
        return false;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    // Numeric flags prevent a reverse name lookup, which could block inside the library's
    // callback.
    if (getnameinfo(source, sizeof(sockaddr_in6), host, sizeof host, service, sizeof service,
            NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return false;
    return address.assign(host);
}

SSNMPSession::~SSNMPSession()
{
    // A constructor that throws never leads here, so the session was opened. Closing changes
    // library state and needs the lock.
    const auto library = SSNMPApp::libraryLock();
    if (snmp_sess_close(m_session) == 0)
        logger().formattedReport("ERROR: SSNMPSession ::snmp_close() failed");
    else
        logger().formattedReport("SSNMPSession closed");
}

void SSNMPSession::init(Callback callback, void* argument, uint32_t timeoutMs)
{
    const auto library = SSNMPApp::libraryLock();
    netsnmp_session description;
    // Fills in the library's defaults, so fields not set below, such as the flags, have defined
    // values.
    snmp_sess_init(&description);

    const char* peer = m_host.m_address.c_str();
    TKFString resolved;
    NetSDK::SNet::SSocketFamily family = AF_INET;
    // The lookup mainly settles the address family. Its resolved text is used for IPv6 only;
    // otherwise the peer is passed on as the host gave it.
    if (!NetSDK::SNet::convertDNS2IpAddress(peer, resolved, true, &family)) {
        logger().formattedReport("ERROR: SSNMPSession::init: Cannot convert dns (%ts) to ip address", peer);
        throw CreateFailedException();
    }
    bool copied = true;
    if (family == AF_INET6) {
        description.version = SNMP_VERSION_2c;
        TKFString peerName;
        KFStringRoutines::Sprintf(peerName, kUDP6PeerFormat, resolved.c_str());
        copied = copyText(peerName.c_str(), m_peer_name);
    } else {
        // A host name stays a name: the library resolves it.
        description.version = SNMP_VERSION_1;
        copied = copyText(peer, m_peer_name);
    }
    // After one failed copy the remaining ones are skipped, and the single check below covers all
    // three buffers before pointers into them are taken.
    copied = copied && copyText(m_community.c_str(), m_community_buffer);
    copied = copied && copyText(m_host.m_local_address.c_str(), m_local_name);
    if (!copied)
        throw CreateFailedException();
    description.peername = m_peer_name.getPtr(0);
    description.community = reinterpret_cast<u_char*>(m_community_buffer.getPtr(0));
    // The length leaves out the terminating NUL, which is not part of the community on the wire.
    description.community_len = m_community.length();
    description.callback = callback;
    description.callback_magic = argument;
    m_callback = callback != nullptr;
    // The static callback has no object of its own and gets back to this one through here.
    description.myvoid = this;
    // Net-SNMP counts in microseconds: 2000 ms becomes 2000000. Converting to long first keeps the
    // product from wrapping at 32 bits where long is wider.
    description.timeout = long(timeoutMs) * 1000;
    description.retries = kRequestRetries;
    // With no local address the field keeps its default, and the system picks the source address.
    if (!m_host.m_local_address.empty())
        description.localname = m_local_name.getPtr(0);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const unsigned remotePort = description.remote_port;
#pragma GCC diagnostic pop
    logger().formattedReport(
        "SSNMPSession::init: version %d, retries %d, timeout %u ms, flags %#x, peer '%ts', "
        "remote port %u, local '%ts', local port %u",
        int(description.version), description.retries, timeoutMs, unsigned(description.flags),
        description.peername, remotePort, description.localname, unsigned(description.local_port));

    m_session = snmp_sess_open(&description);
    if (!m_session) {
        logger().formattedReport(
            "ERROR: SSNMPSession::init: ::snmp_sess_open() failed for address [%ts]/[%ts]",
            m_host.m_local_address.c_str(), peer);
        int systemError = 0, snmpError = 0;
        char* text = nullptr;
        // No session exists after a failed open, so the error is read from the description. The
        // library allocates the text, which is freed below.
        snmp_error(&description, &systemError, &snmpError, &text);
        logger().formattedReport("ERROR: SSNMPSession::init: ::snmp_sess_open(), error %d/%d '%s'",
            systemError, snmpError, text ? text : "");
        std::free(text);
        throw CreateFailedException();
    }
    logger().formattedReport(
        "SSNMPSession opened for address [%ts]/[%ts]", m_host.m_local_address.c_str(), peer);
}

// The type wanted by the description picks the conversion. The setter runs even when that fails,
// leaving an empty value of the right type, which executeSync relies on when it ignores the
// result.
bool SSNMPSession::getOidValue(const variable_list* binding, SSNMPOidValue& value)
{
    switch (value.m_desc.m_type) {
    case SSNMPOidDesc::OVT_BYTE_BUFFER: {
        Common::SDynamicBuffer<unsigned char> bytes;
        const bool ok = getOidByteBufferValue(binding, bytes);
        value.setByteVal(bytes);
        return ok;
    }
    case SSNMPOidDesc::OVT_INTEGER: {
        int32_t number = 0;
        const bool ok = getOidIntegerValue(binding, number);
        value.setIntVal(number);
        return ok;
    }
    case SSNMPOidDesc::OVT_STRING: {
        TKFString text;
        const bool ok = getOidStringValue(value.m_desc.m_oid, binding, text);
        value.setStrVal(text);
        return ok;
    }
    }
    return false;
}

bool SSNMPSession::getOidStringValue(const TKFString& oid, const variable_list* binding, TKFString& text)
{
    text.clear();
    if (!binding)
        return false;
    // An empty value is a successful answer with empty text, whereas a rendering that yields
    // nothing counts as a failure below.
    if (binding->val_len == 0)
        return true;
    uint32_t subIds[kMaxOidLength];
    uint32_t count = 0;
    ::oid name[kMaxOidLength];
    // The library uses the name to look up how the object is displayed. Text that is not plain
    // dotted decimal gives a count of 0, so the copy loop does nothing.
    SSNMPOid::stringOid2ByteOid(oid, subIds, count);
    for (uint32_t i = 0; i < count; ++i)
        name[i] = subIds[i];
    size_t bufferLength = 256, outLength = 0;
    const auto library = SSNMPApp::libraryLock();
    // Must come from malloc: the library may reallocate the buffer while rendering, which is why
    // it gets the addresses of pointer and size, and why the pointer is freed only afterwards.
    auto* buffer = static_cast<u_char*>(std::malloc(bufferLength));
    if (!buffer)
        return false;
    const int rendered = sprint_realloc_value(&buffer, &bufferLength, &outLength, 1, name, count, binding);
    const bool ok
        = rendered && buffer && outLength > 0 && text.assign(reinterpret_cast<const char*>(buffer));
    std::free(buffer);
    return ok;
}

bool SSNMPSession::getOidIntegerValue(const variable_list* binding, int32_t& value)
{
    value = 0;
    if (!binding || binding->val_len == 0 || !binding->val.integer)
        return false;
    // The value is a union, and these types keep theirs in the integer member. Reading it for a
    // string or an OID would take a pointer for a number.
    switch (binding->type) {
    case ASN_INTEGER:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        value = int32_t(*binding->val.integer);
        return true;
    default:
        return false;
    }
}

bool SSNMPSession::getOidByteBufferValue(
    const variable_list* binding, Common::SDynamicBuffer<unsigned char>& bytes)
{
    // Resizing comes first because the copy needs val_len bytes of room; a zero-length value skips
    // the copy and still succeeds.
    if (!binding || !bytes.resize(binding->val_len))
        return false;
    if (binding->val_len > 0)
        std::memcpy(bytes.getPtr(0), binding->val.bitstring, binding->val_len);
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
