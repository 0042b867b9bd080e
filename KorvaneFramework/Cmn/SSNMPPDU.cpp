/*
 * Pairs one library PDU with copies of the OIDs bound to it, so that answers can later be matched
 * to what was asked. A request is created with a type, filled by addNullValue and sent. After a
 * successful send handedToLibrary has to follow, because close would otherwise free memory that
 * the library now owns.
 */
#include "KorvaneFramework/Cmn/SSNMPPDU.h"

#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SSNMPApp.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <vector>

namespace KorvaneFramework::SNMPSDK {

namespace Inner {

class SSNMPPDUImpl
{
public:
    explicit SSNMPPDUImpl(SSNMPSession& session) : m_session(session) { }

    netsnmp_pdu* m_pdu = nullptr;
    SSNMPSession& m_session;
    std::vector<SSNMPOid> m_oids;
};

} // namespace Inner

SSNMPPDU::SSNMPPDU(SSNMPSession& session) : m_impl(std::make_unique<Inner::SSNMPPDUImpl>(session))
{ }

// Once the delegated constructor has finished, a throw from this body still runs the destructor;
// close then finds no PDU and returns.
SSNMPPDU::SSNMPPDU(SSNMPSession& session, Type type) : SSNMPPDU(session)
{
    const auto library = SSNMPApp::libraryLock();
    m_impl->m_pdu = snmp_pdu_create(type);
    if (!m_impl->m_pdu) {
        Logger::SLogger::getInstance(Logger::KF_SNMP_SDK)
            .formattedReport("SSNMPPDUImpl: ::snmp_pdu_create() failed");
        throw CreateFailedException();
    }
}

SSNMPPDU::~SSNMPPDU()
{
    close();
}

bool SSNMPPDU::addNullValue(const SSNMPOid& oid)
{
    if (!m_impl->m_pdu)
        return false;
    ::oid name[kMaxOidLength];
    for (uint32_t i = 0; i < oid.getCount(); ++i)
        name[i] = oid.getSubIds()[i];
    const auto library = SSNMPApp::libraryLock();
    if (!snmp_add_null_var(m_impl->m_pdu, name, oid.getCount()))
        return false;
    // Recorded only after the library accepted the binding, so a listed OID is one the PDU really
    // asks for.
    m_impl->m_oids.push_back(oid);
    return true;
}

uint32_t SSNMPPDU::getNullValueCount() const
{
    return uint32_t(m_impl->m_oids.size());
}

bool SSNMPPDU::getNullValue(uint32_t index, SSNMPOid& oid) const
{
    if (index >= m_impl->m_oids.size())
        return false;
    oid = m_impl->m_oids[index];
    return true;
}

bool SSNMPPDU::isValid() const
{
    return m_impl->m_pdu && m_impl->m_pdu->variables;
}

snmp_pdu* SSNMPPDU::getPDU()
{
    return m_impl->m_pdu;
}

const snmp_pdu* SSNMPPDU::getConstPDU() const
{
    return m_impl->m_pdu;
}

snmp_pdu** SSNMPPDU::get2PDU()
{
    return &m_impl->m_pdu;
}

void SSNMPPDU::handedToLibrary()
{
    m_impl->m_pdu = nullptr;
}

void SSNMPPDU::close()
{
    if (!m_impl->m_pdu)
        return;
    // A sender may call close while holding this lock, so the same thread must be able to take it
    // again.
    const auto library = SSNMPApp::libraryLock();
    snmp_free_pdu(m_impl->m_pdu);
    m_impl->m_pdu = nullptr;
}

} // namespace KorvaneFramework::SNMPSDK
