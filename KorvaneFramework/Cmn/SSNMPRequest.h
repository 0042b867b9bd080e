#pragma once

#include "KorvaneFramework/Cmn/SSNMPOidValue.h"

namespace KorvaneFramework::SNMPSDK {

class SSNMPPDU;
class SSNMPSession;

// Sends one PDU on one session.
class SSNMPRequest
{
public:
    class CreateFailedException
    { };
    enum Type { RT_BROADCAST = 0, RT_ASYNC = 1, RT_SYNC = 2 };

    // Throws CreateFailedException for a synchronous request on a session that delivers to a callback.
    SSNMPRequest(SSNMPSession& session, Type type);

    // Sends the PDU (the library takes it) and waits for the response within the session's time-out and
    // retries. A response without error status replaces the answers: one per requested OID the response
    // holds, under the text of its description. Blocks; false only for a request that is not synchronous.
    bool executeSync(SSNMPPDU& pdu, SSNMPOidValueMap& answers);

private:
    SSNMPSession& m_session;
    Type m_type;
};

} // namespace KorvaneFramework::SNMPSDK
