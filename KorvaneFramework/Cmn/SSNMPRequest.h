#pragma once

#include "KorvaneFramework/Cmn/SSNMPOidValue.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <memory>

struct netsnmp_large_fd_set_s;

namespace KorvaneFramework::SNMPSDK {

class SSNMPPDU;
class SSNMPSession;

// Sends one PDU on one session: synchronously, or asynchronously (to one address or as a broadcast) with
// the answers delivered to the session's callback while the request listens.
class SSNMPRequest
{
public:
    class CreateFailedException
    { };
    enum Type { RT_BROADCAST = 0, RT_ASYNC = 1, RT_SYNC = 2 };

    // Throws CreateFailedException for a synchronous request on a session that delivers to a callback, and
    // for a broadcast (type 0, or type 1 to "255.255.255.255") whose socket refuses to broadcast.
    SSNMPRequest(SSNMPSession& session, Type type);
    ~SSNMPRequest();
    SSNMPRequest(const SSNMPRequest&) = delete;
    SSNMPRequest& operator=(const SSNMPRequest&) = delete;

    // Sends the PDU (the library takes it) and waits for the response within the session's time-out and
    // retries. A response without error status replaces the answers: one per requested OID the response
    // holds, under the text of its description. Blocks; false only for a request that is not synchronous.
    bool executeSync(SSNMPPDU& pdu, SSNMPOidValueMap& answers);

    // Sends the PDU and listens until timeoutMs (on the clock seam) pass without an answer being
    // delivered, the receiver asks to stop, or kMaxAsyncAnswers answers came. Blocks; false when the PDU
    // could not be sent or the wait failed.
    bool executeAsync(SSNMPPDU& pdu, uint32_t timeoutMs);

    // Allows the session's socket to send to a broadcast address.
    bool prepareToBroadcast();
    static bool isBroadcastIpAddress(const TKFString& address);

private:
    struct FdSetDeleter
    {
        void operator()(netsnmp_large_fd_set_s* set) const;
    };

    // Refreshes the descriptor set, count and blocking flag from the session.
    void selectInfo();

    SSNMPSession& m_session;
    std::unique_ptr<netsnmp_large_fd_set_s, FdSetDeleter> m_fd_set;
    int m_fd_count = 0;
    int m_block = 1;
    Type m_type;
};

} // namespace KorvaneFramework::SNMPSDK
