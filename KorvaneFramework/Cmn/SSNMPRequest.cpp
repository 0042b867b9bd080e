#include "KorvaneFramework/Cmn/SSNMPRequest.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/ISSNMPFunctor.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SSNMPApp.h"
#include "KorvaneFramework/Cmn/SSNMPOidDescEqualByNameFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPPDU.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

namespace KorvaneFramework::SNMPSDK {
namespace {

using std::chrono::milliseconds;

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_SNMP_SDK);
}

// IPv6 multicast ("ff02::1") is answered by many hosts, as a broadcast is.
bool isMulticastIPv6(const TKFString& address)
{
    const std::string_view text(address.c_str(), address.length());
    return text.size() >= 2 && (text[0] == 'f' || text[0] == 'F') && (text[1] == 'f' || text[1] == 'F')
        && text.find(':') != std::string_view::npos;
}

bool sameOid(const netsnmp_variable_list* binding, const SSNMPOid& requested)
{
    ::oid name[kMaxOidLength];
    for (uint32_t i = 0; i < requested.getCount(); ++i)
        name[i] = requested.getSubIds()[i];
    return snmp_oid_compare(binding->name, binding->name_length, name, requested.getCount()) == 0;
}

// One synchronous request's outcome, which the library hands to syncAnswer.
struct SyncState
{
    long requestId = 0;
    bool waiting = true;
    int status = STAT_ERROR;
    netsnmp_pdu* response = nullptr;
};

// The library's callback of a synchronous request, as its own synchronous call has it; under the library
// lock.
int syncAnswer(int operation, netsnmp_session*, int requestId, netsnmp_pdu* pdu, void* argument)
{
    auto* state = static_cast<SyncState*>(argument);
    if (operation == NETSNMP_CALLBACK_OP_RESEND)
        return 1;
    if (requestId != state->requestId && pdu && pdu->command != SNMP_MSG_REPORT)
        return 0;
    state->waiting = false;
    if (operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu && pdu->command != SNMP_MSG_REPORT) {
        // The library frees its own copy when this returns.
        state->response = snmp_clone_pdu(pdu);
        state->status = state->response ? STAT_SUCCESS : STAT_ERROR;
    } else {
        state->status = operation == NETSNMP_CALLBACK_OP_TIMED_OUT ? STAT_TIMEOUT : STAT_ERROR;
    }
    return 1;
}

// The longest wait while the library names no time of its own.
constexpr timeval kLongestSyncWait {1, 0};

} // namespace

void SSNMPRequest::FdSetDeleter::operator()(netsnmp_large_fd_set_s* set) const
{
    netsnmp_large_fd_set_cleanup(set);
    delete set;
}

SSNMPRequest::SSNMPRequest(SSNMPSession& session, Type type) : m_session(session), m_type(type)
{
    if (type == RT_SYNC) {
        if (session.isCallback()) {
            logger().formattedReport(
                "ERROR: SSNMPRequest: Session has callback, but type for sync request.");
            throw CreateFailedException();
        }
        return;
    }
    // A set that grows with the descriptor: a program with many files open may hand the library one above
    // FD_SETSIZE.
    m_fd_set.reset(new netsnmp_large_fd_set);
    netsnmp_large_fd_set_init(m_fd_set.get(), FD_SETSIZE);
    const auto library = SSNMPApp::libraryLock();
    selectInfo();
    const TKFString& peer = session.getAddress().m_address;
    const bool broadcast = type == RT_BROADCAST || isBroadcastIpAddress(peer);
    session.setAnyPeer(broadcast || isMulticastIPv6(peer));
    if (broadcast && !prepareToBroadcast()) {
        logger().formattedReport("ERROR: SSNMPRequest: prepareToBroadcast failed");
        throw CreateFailedException();
    }
}

SSNMPRequest::~SSNMPRequest() = default;

void SSNMPRequest::selectInfo()
{
    NETSNMP_LARGE_FD_ZERO(m_fd_set.get());
    m_fd_count = 0;
    m_block = 1;
    timeval scratch {0, 2000};
    snmp_sess_select_info2(m_session.getSession(), &m_fd_count, m_fd_set.get(), &scratch, &m_block);
}

bool SSNMPRequest::isBroadcastIpAddress(const TKFString& address)
{
    return std::strcmp(address.c_str(), kBroadcastAddress) == 0;
}

bool SSNMPRequest::prepareToBroadcast()
{
    const auto library = SSNMPApp::libraryLock();
    const netsnmp_transport* transport = snmp_sess_transport(m_session.getSession());
    if (m_fd_count < 1 || !transport || transport->sock < 0)
        return false;
    const int on = 1;
    if (setsockopt(transport->sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        logger().formattedReport("ERROR: SSNMPRequest: ::setsockopt(,SO_BROADCAST,) failed");
        return false;
    }
    return true;
}

bool SSNMPRequest::executeAsync(SSNMPPDU& pdu, uint32_t timeoutMs)
{
    if (m_type == RT_SYNC || !pdu.getPDU())
        return false;
    {
        const auto library = SSNMPApp::libraryLock();
        if (snmp_sess_send(m_session.getSession(), pdu.getPDU()) == 0) {
            logger().formattedReport("ERROR: SSNMPRequest: ::snmp_send() failed");
            pdu.close();
            return false;
        }
        pdu.handedToLibrary();
    }

    Common::ISClock& clock = Common::ISClock::instance();
    const milliseconds silence(timeoutMs);
    milliseconds deadline = clock.now() + silence;
    const ISSNMPFunctor* receiver = m_session.getReceiver();
    const uint32_t firstCount = receiver ? receiver->getCounter() : 0;
    for (;;) {
        const milliseconds remaining = deadline - clock.now();
        if (remaining.count() <= 0)
            break;
        {
            const auto library = SSNMPApp::libraryLock();
            selectInfo();
        }
        if (m_fd_count == 0)
            break;
        // Short slices, each re-reading the clock, so that a test clock that runs fast ends the wait early.
        const long slice = long(std::min<long long>(remaining.count(), NetSDK::kSocketWaitSliceMs));
        timeval wait {slice / 1000, (slice % 1000) * 1000};
        const int ready = netsnmp_large_fd_set_select(m_fd_count, m_fd_set.get(), nullptr, nullptr, &wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            logger().formattedReport("ERROR: SSNMPRequest: ::select() failed, %d", errno);
            return false;
        }
        if (ready == 0)
            continue;
        const uint32_t before = receiver ? receiver->getCounter() : 0;
        {
            const auto library = SSNMPApp::libraryLock();
            snmp_sess_read2(m_session.getSession(), m_fd_set.get());
        }
        if (m_session.isAbort())
            break;
        // Only a delivered answer starts a new wait: stray packets cannot keep the request listening.
        if (receiver && receiver->getCounter() == before)
            continue;
        if (receiver && receiver->getCounter() - firstCount >= kMaxAsyncAnswers) {
            logger().formattedReport("SSNMPRequest: stopped listening after %u answers", kMaxAsyncAnswers);
            break;
        }
        deadline = clock.now() + silence;
    }
    return true;
}

bool SSNMPRequest::executeSync(SSNMPPDU& pdu, SSNMPOidValueMap& answers)
{
    if (m_type != RT_SYNC || !pdu.getPDU())
        return false;
    void* session = m_session.getSession();
    SyncState state;
    {
        const auto library = SSNMPApp::libraryLock();
        state.requestId = pdu.getPDU()->reqid;
        // A PDU the library did not take stays the caller's to free.
        if (snmp_sess_async_send(session, pdu.getPDU(), &syncAnswer, &state) == 0)
            return true;
        pdu.handedToLibrary();
    }
    // The library's own loop, but the lock is held only while the library works: the wait for the device
    // leaves it to the requests of other threads.
    netsnmp_large_fd_set fdSet;
    netsnmp_large_fd_set_init(&fdSet, FD_SETSIZE);
    while (state.waiting) {
        int fdCount = 0;
        int block = 0;
        timeval wait = kLongestSyncWait;
        {
            const auto library = SSNMPApp::libraryLock();
            NETSNMP_LARGE_FD_ZERO(&fdSet);
            snmp_sess_select_info2_flags(session, &fdCount, &fdSet, &wait, &block, NETSNMP_SELECT_NOALARMS);
        }
        if (block)
            wait = kLongestSyncWait;
        const int ready = netsnmp_large_fd_set_select(fdCount, &fdSet, nullptr, nullptr, &wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            logger().formattedReport("ERROR: SSNMPRequest: ::select() failed, %d", errno);
        // The request ends only through the callback (its answer or the library's last time-out): the state
        // it writes into must not go away before.
        const auto library = SSNMPApp::libraryLock();
        if (ready > 0)
            snmp_sess_read2(session, &fdSet);
        else
            snmp_sess_timeout(session);
    }
    netsnmp_large_fd_set_cleanup(&fdSet);

    const auto library = SSNMPApp::libraryLock();
    const netsnmp_pdu* reply = state.response;
    if (state.status == STAT_SUCCESS && reply && reply->errstat == SNMP_ERR_NOERROR) {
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
    }
    if (state.response)
        snmp_free_pdu(state.response);
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
