#include "KorvaneFramework/Cmn/SSNMPRequest.h"

#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SSNMPOidDescEqualByNameFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPPDU.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>

namespace KorvaneFramework::SNMPSDK {
namespace {

bool sameOid(const netsnmp_variable_list* binding, const SSNMPOid& requested)
{
    ::oid name[kMaxOidLength];
    for (uint32_t i = 0; i < requested.getCount(); ++i)
        name[i] = requested.getSubIds()[i];
    return snmp_oid_compare(binding->name, binding->name_length, name, requested.getCount()) == 0;
}

} // namespace

SSNMPRequest::SSNMPRequest(SSNMPSession& session, Type type) : m_session(session), m_type(type)
{
    if (type == RT_SYNC && session.isCallback()) {
        Logger::SLogger::getInstance(Logger::KF_SNMP_SDK)
            .formattedReport("ERROR: SSNMPRequest: Session has callback, but type for sync request.");
        throw CreateFailedException();
    }
}

bool SSNMPRequest::executeSync(SSNMPPDU& pdu, SSNMPOidValueMap& answers)
{
    if (m_type != RT_SYNC || !pdu.getPDU())
        return false;
    SSNMPPDU response(m_session);
    const int status = snmp_sess_synch_response(m_session.getSession(), pdu.getPDU(), response.get2PDU());
    pdu.handedToLibrary();
    const netsnmp_pdu* reply = response.getConstPDU();
    if (status != STAT_SUCCESS || !reply || reply->errstat != SNMP_ERR_NOERROR)
        return true;
    answers.clear();
    const SSNMPOidDescList& descs = m_session.getOidDescs();
    for (const netsnmp_variable_list* binding = reply->variables; binding;
         binding = binding->next_variable) {
        for (uint32_t i = 0; i < pdu.getNullValueCount(); ++i) {
            SSNMPOid requested;
            pdu.getNullValue(i, requested);
            if (!sameOid(binding, requested))
                continue;
            const auto desc = std::find_if(
                descs.begin(), descs.end(), SSNMPOidDescEqualByNameFunctor(requested.getText()));
            if (desc == descs.end())
                continue;
            SSNMPOidValue value(*desc);
            // A value that cannot be converted still marks the object as answered, empty.
            SSNMPSession::getOidValue(binding, value);
            answers.emplace(requested.getText(), value);
        }
    }
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
