#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SSNMPOid.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <cstring>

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

} // namespace

SSNMPSession::SSNMPSession(
    SSNMPHost& host, const SSNMPOidDescList& oids, const TKFString& community, uint32_t timeoutMs)
    : m_host(host), m_oids(oids), m_community(community)
{
    init(nullptr, nullptr, timeoutMs);
}

SSNMPSession::~SSNMPSession()
{
    if (snmp_sess_close(m_session) == 0)
        logger().formattedReport("ERROR: SSNMPSession ::snmp_close() failed");
    else
        logger().formattedReport("SSNMPSession closed");
}

void SSNMPSession::init(Callback callback, void* argument, uint32_t timeoutMs)
{
    netsnmp_session description;
    snmp_sess_init(&description);

    const char* peer = m_host.m_address.c_str();
    TKFString resolved;
    NetSDK::SNet::SSocketFamily family = AF_INET;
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
    copied = copied && copyText(m_community.c_str(), m_community_buffer);
    copied = copied && copyText(m_host.m_local_address.c_str(), m_local_name);
    if (!copied)
        throw CreateFailedException();
    description.peername = m_peer_name.getPtr(0);
    description.community = reinterpret_cast<u_char*>(m_community_buffer.getPtr(0));
    description.community_len = m_community.length();
    description.callback = callback;
    description.callback_magic = argument;
    m_callback = callback != nullptr;
    description.myvoid = this;
    description.timeout = long(timeoutMs) * 1000;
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
        snmp_error(&description, &systemError, &snmpError, &text);
        logger().formattedReport("ERROR: SSNMPSession::init: ::snmp_sess_open(), error %d/%d '%s'",
            systemError, snmpError, text ? text : "");
        std::free(text);
        throw CreateFailedException();
    }
    logger().formattedReport(
        "SSNMPSession opened for address [%ts]/[%ts]", m_host.m_local_address.c_str(), peer);
}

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
    if (binding->val_len == 0)
        return true;
    uint32_t subIds[kMaxOidLength];
    uint32_t count = 0;
    ::oid name[kMaxOidLength];
    SSNMPOid::stringOid2ByteOid(oid, subIds, count);
    for (uint32_t i = 0; i < count; ++i)
        name[i] = subIds[i];
    size_t bufferLength = 256, outLength = 0;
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
    if (!binding || !bytes.resize(binding->val_len))
        return false;
    if (binding->val_len > 0)
        std::memcpy(bytes.getPtr(0), binding->val.bitstring, binding->val_len);
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
