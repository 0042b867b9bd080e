/*
 * Asks a printer's SNMP agent for one of two objects and takes the value out of the raw answer.
 * Making the sockets comes first: it resolves the agent's address and leaves connected UDP sockets
 * in m_pBSock, which sending and receiving then walk. Each getter builds its request and hands it
 * to exchange, which sends it on every socket, waits on each in turn and keeps the last matching
 * answer. The BER readers at the top decide whether a datagram matches; the value itself is then
 * cut out by position. m_receivedLength and m_answerErrorFree carry the outcome from the receive
 * loop back to the getters.
 */
#include "model/SNMPRequestController.h"

#include "model/TMXConstants.h"
#include "model/TMXEventWait.h"
#include "platform/core/SystemLog.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Both requests share one template and differ in four bytes, which are overwritten in a copy. The
// length bytes inside the template stay right because the replacement has the same size.
SNMPRequestController::Request requestFor(const std::array<uint8_t, 4>& object)
{
    SNMPRequestController::Request request = TMX::kSNMPGetRequest;
    std::copy(object.begin(), object.end(), request.begin() + TMX::kSNMPRequestObjectOffset);
    return request;
}

// One BER header at data[at]: the tag and where its contents start and end; false when it does not fit.
bool readHeader(const uint8_t* data, size_t length, size_t& at, uint8_t& tag, size_t& end)
{
    // Tag and first length byte must both be there. On success at stands on the first content
    // byte, so a caller steps into the element by reading on from at, or over it by setting at to
    // end.
    if (at + 2 > length)
        return false;
    tag = data[at];
    size_t size = data[at + 1];
    at += 2;
    if (size & 0x80) {
        // Long form: the low seven bits count the length bytes that follow. The bytes 82 01 04
        // give two of them and a size of 1 * 256 + 4 = 260. A count of 0, the indefinite form, is
        // refused, and so are more than two, as 65535 already covers a datagram.
        const size_t bytes = size & 0x7F;
        if (bytes == 0 || bytes > 2 || at + bytes > length)
            return false;
        size = 0;
        for (size_t i = 0; i < bytes; ++i)
            size = size << 8 | data[at++];
    }
    // Comparing with what is left, instead of adding size to at, cannot wrap around; at is never
    // beyond length here.
    if (size > length - at)
        return false;
    end = at + size;
    return true;
}

// The header of the PDU of an SNMP message: its tag and where its contents start and end.
bool readPDUHeader(const uint8_t* data, size_t length, size_t& at, uint8_t& tag, size_t& end)
{
    at = 0;
    if (!readHeader(data, length, at, tag, end) || tag != TMX::kBERSequence)
        return false;
    // From here on the outer sequence is the limit, not the datagram, so bytes after the message
    // are never read as part of it.
    const size_t message = end;
    // Version and community, then the PDU.
    for (const uint8_t expected : {TMX::kBERInteger, TMX::kBEROctetString}) {
        if (!readHeader(data, message, at, tag, end) || tag != expected)
            return false;
        at = end;
    }
    // The PDU's tag is handed back unjudged, since a request and an answer are both read this way.
    return readHeader(data, message, at, tag, end);
}

// What an SNMP message says of its first binding.
struct FirstBinding
{
    uint8_t pduTag = 0;
    // The error status is 0.
    bool errorFree = false;
    // The contents of the binding's OID.
    const uint8_t* object = nullptr;
    size_t objectLength = 0;
};

// Walks from the PDU's fields down to the OID of the first binding. The result points into data
// and holds no copy, so it must not outlive the buffer. After a false return binding may be partly
// filled.
bool readFirstBinding(const uint8_t* data, size_t length, FirstBinding& binding)
{
    size_t at = 0;
    size_t end = 0;
    if (!readPDUHeader(data, length, at, binding.pduTag, end))
        return false;
    const size_t pdu = end;
    uint8_t tag = 0;
    // Request id, error status, error index.
    for (int field = 0; field < 3; ++field) {
        if (!readHeader(data, pdu, at, tag, end) || tag != TMX::kBERInteger)
            return false;
        // The status may be encoded in more than one byte, so it counts as 0 when all its content
        // bytes are 0.
        if (field == 1)
            binding.errorFree = std::all_of(data + at, data + end, [](uint8_t byte) { return byte == 0; });
        at = end;
    }
    // Into the binding list and its first binding.
    for (int level = 0; level < 2; ++level) {
        // Here at is not moved to end, unlike in the loop above: the next header read is the first
        // element inside this one. After both rounds end is the end of the first binding.
        if (!readHeader(data, pdu, at, tag, end) || tag != TMX::kBERSequence)
            return false;
    }
    // The limit is passed by value, so end can serve as the binding's limit and receive the end of
    // the OID in the same call.
    if (!readHeader(data, end, at, tag, end) || tag != TMX::kBERObjectIdentifier)
        return false;
    binding.object = data + at;
    binding.objectLength = end - at;
    return true;
}

} // namespace

SNMPRequestController::SNMPRequestController() = default;

SNMPRequestController::~SNMPRequestController()
{
    closeSNMPSock();
}

void SNMPRequestController::debugLine(const QString& line) const
{
    if (m_dbgVal)
        SystemLog::write(line);
}

void SNMPRequestController::setRcvTimeoutSec(int seconds, int microseconds)
{
    m_timeoutSec = seconds;
    m_timeoutUSec = microseconds;
}

// Existing sockets stay connected to the former agent; a new address counts from the next
// createSNMPSock4 or createSNMPSock6.
void SNMPRequestController::setSNMPAddress(const QString& address)
{
    m_snmpAddress = address.toUtf8();
}

bool SNMPRequestController::createSNMPSock4()
{
    m_nSockType = 0;
    return createSockets(AF_INET);
}

bool SNMPRequestController::createSNMPSock6()
{
    m_nSockType = 1;
    return createSockets(AF_INET6);
}

bool SNMPRequestController::createSockets(int family)
{
    // Sockets of an earlier call are closed first, so that a repeated call neither leaks
    // descriptors nor sends to the previous agent.
    closeSNMPSock();
    addrinfo hints {};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* agent = nullptr;
    const QByteArray port = QByteArray::number(TMX::kSNMPPort);
    // A failed look-up does not return at once: with agent null each socket below is dropped, the
    // list stays empty and the method returns false.
    if (getaddrinfo(m_snmpAddress.constData(), port.constData(), &hints, &agent) != 0)
        agent = nullptr;

    // One socket per address of this host, as the device expects one request from each.
    char hostName[256] = "";
    // One byte is held back because a truncated name may come without its terminator; the array
    // starts zeroed, so the last byte still ends it.
    gethostname(hostName, sizeof hostName - 1);
    hints.ai_flags = 0;
    addrinfo* local = nullptr;
    int wanted = 1;
    if (getaddrinfo(hostName, nullptr, &hints, &local) == 0) {
        wanted = 0;
        int index = 0;
        for (addrinfo* entry = local; entry; entry = entry->ai_next) {
            char text[INET6_ADDRSTRLEN] = "";
            const void* bytes = family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr);
            inet_ntop(family, bytes, text, sizeof text);
            debugLine(QStringLiteral("Address %1 = %2").arg(index++).arg(QString::fromLatin1(text)));
            ++wanted;
        }
        freeaddrinfo(local);
    }

    for (int i = 0; i < wanted; ++i) {
        const int sock = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (sock < 0) {
            debugLine(QStringLiteral("Invalid Socket Error %1").arg(errno));
            continue;
        }
        const int reuse = 1;
        if (setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0) {
            debugLine(QStringLiteral("Set socket option Error 2 %1").arg(errno));
            close(sock);
            continue;
        }
        // Family set and the rest zero means the wildcard address and port 0, for which the system
        // picks a free port.
        sockaddr_storage any {};
        any.ss_family = static_cast<sa_family_t>(family);
        const socklen_t anyLength = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        // The order of the conditions matters: agent is tested before connect reads its address. A
        // socket that fails here is closed and skipped, and the others are still tried.
        if (bind(sock, reinterpret_cast<sockaddr*>(&any), anyLength) != 0 || !agent
            || connect(sock, agent->ai_addr, agent->ai_addrlen) != 0) {
            debugLine(QStringLiteral("binding fail %1").arg(errno));
            close(sock);
            continue;
        }
        m_pBSock.push_back(sock);
    }
    if (agent)
        freeaddrinfo(agent);
    if (m_pBSock.empty())
        return false;
    debugLine(QStringLiteral("Success number %1").arg(m_pBSock.size()));
    // The sockets are waited on one after the other, so the wait is shortened: four silent ones
    // take about 4 s instead of 12 s at the default of 3. This replaces the seconds given to
    // setRcvTimeoutSec earlier; to have another value with several sockets, call it after the
    // sockets are made.
    if (m_pBSock.size() > 1)
        m_timeoutSec = 1;
    return true;
}

bool SNMPRequestController::sendPacket(const uint8_t* packet, size_t length)
{
    bool sent = false;
    for (const int sock : m_pBSock) {
        // A send that took fewer bytes than asked counts as failed. One success is enough for
        // true, since an answer on one socket suffices.
        if (send(sock, packet, length, 0) == static_cast<ssize_t>(length))
            sent = true;
        else
            debugLine(QStringLiteral("Socket Send Error"));
    }
    return sent;
}

bool SNMPRequestController::receiveNext(uint8_t* buffer, size_t length)
{
    if (m_pBSock.empty()) {
        debugLine(QStringLiteral("Socket null Error"));
        return false;
    }
    // The microseconds are cut to whole milliseconds, so 1 s and 2500 us make 1002 ms, and 999 us
    // add nothing. A negative sum becomes 0.
    const std::chrono::milliseconds timeout = std::max(std::chrono::milliseconds(0),
        std::chrono::seconds(m_timeoutSec) + std::chrono::milliseconds(m_timeoutUSec / 1000));
    // One budget for the whole exchange: each socket's reads within the time-out, whatever else arrives.
    const std::chrono::milliseconds end
        = TMXEventWait::now() + timeout * kReadsPerSocket * qsizetype(m_pBSock.size());
    bool received = false;
    // The whole datagram is read so that a long one is judged whole, then cut to the caller's buffer.
    std::vector<uint8_t> datagram(65536);
    for (const int sock : m_pBSock) {
        // Fixed before the inner loop, so datagrams that are skipped do not extend the wait. With
        // 3 s and two sockets, end lies 6 s ahead and each socket gets at most 3 s of it.
        const std::chrono::milliseconds deadline = std::min(end, TMXEventWait::now() + timeout);
        for (;;) {
            pollfd readable {sock, POLLIN, 0};
            const int slice = TMXEventWait::sliceUntil(deadline);
            if (slice <= 0) {
                debugLine(QStringLiteral("Select time out"));
                break;
            }
            const int ready = poll(&readable, 1, slice);
            // A signal that interrupts poll is no error: the loop goes round again and the
            // deadline still holds. A slice that ends without data takes the same path.
            if (ready < 0 && errno != EINTR) {
                debugLine(QStringLiteral("Select Error"));
                break;
            }
            if (ready <= 0)
                continue;
            const ssize_t got = recv(sock, datagram.data(), datagram.size(), 0);
            if (got < 0) {
                debugLine(QStringLiteral("cannot receive"));
                break;
            }
            // Anything but the agent's answer to this request is not ours to read: a repeated or late
            // answer to another request names another object.
            const size_t size = static_cast<size_t>(got);
            // Outside an exchange m_request is null, and then a GetResponse for whatever object is
            // accepted.
            if (m_request ? !isAnswerTo(datagram.data(), size, *m_request, m_answerErrorFree)
                          : !isResponsePDU(datagram.data(), size))
                continue;
            // An accepted answer ends the wait on this socket only. The next one may overwrite
            // buffer, length and error flag together, so the three belong to the same datagram.
            m_receivedLength = std::min(static_cast<size_t>(got), length);
            std::memcpy(buffer, datagram.data(), m_receivedLength);
            received = true;
            break;
        }
    }
    return received;
}

bool SNMPRequestController::exchange(const Request& request, uint8_t* answer, size_t size)
{
    // Zeroed so that a short answer leaves no stale bytes behind its end; m_receivedLength tells
    // how much is real.
    std::memset(answer, 0, size);
    m_receivedLength = 0;
    if (!sendPacket(request.data(), request.size())) {
        debugLine(QStringLiteral("Send packet error"));
        return false;
    }
    // The getters pass a temporary request that dies once this call returns, so the pointer is set
    // for the receive alone and cleared before either outcome is handled.
    m_request = &request;
    const bool received = receiveNext(answer, size);
    m_request = nullptr;
    if (!received) {
        debugLine(QStringLiteral("Receive Error"));
        return false;
    }
    debugLine(QStringLiteral("Send and receive success"));
    return true;
}

bool SNMPRequestController::getScanStatus(uint8_t status[8])
{
    debugLine(QStringLiteral("get Scan status"));
    uint8_t answer[kScanStatusAnswerSize];
    if (!exchange(makeScanStatusReq(), answer, sizeof answer))
        return false;
    // An agent that lacks the object says so by its error status; the answer then holds no code.
    if (!m_answerErrorFree) {
        debugLine(QStringLiteral("Error status"));
        return false;
    }
    scanStatusFromAnswer(answer, m_receivedLength, status);
    return true;
}

// True says that an answer for this object came, not that it held an ID: the error status is not
// looked at, and without "MFG" deviceID keeps its old content. A caller can clear it beforehand to
// tell the two apart.
bool SNMPRequestController::getDeviceID(QByteArray& deviceID)
{
    debugLine(QStringLiteral("get device id"));
    std::vector<uint8_t> answer(kDeviceIDAnswerSize);
    if (!exchange(makeDeviceIDReq(), answer.data(), answer.size()))
        return false;
    deviceIDFromAnswer(answer.data(), m_receivedLength, deviceID);
    return true;
}

void SNMPRequestController::scanStatusFromAnswer(const uint8_t* answer, size_t length, uint8_t status[8])
{
    if (length <= kValueOffset)
        return;
    // The smallest of the declared length, the room in status and the bytes that arrived. A
    // declared 8 in an answer of 50 bytes copies 50 - 46 = 4, and the remaining bytes of status
    // keep their values.
    const size_t count = std::min<size_t>({answer[kValueLengthOffset], 8, length - kValueOffset});
    std::memcpy(status, answer + kValueOffset, count);
}

void SNMPRequestController::deviceIDFromAnswer(const uint8_t* answer, size_t length, QByteArray& deviceID)
{
    const QByteArray received(reinterpret_cast<const char*>(answer), qsizetype(length));
    const qsizetype at = received.indexOf("MFG");
    // Covers both -1, not found, and 0, where no length byte precedes the text.
    if (at < 1)
        return;
    // The length byte stands just before the text; the text never reaches past what arrived.
    const qsizetype count
        = std::min<qsizetype>(static_cast<uint8_t>(received[at - 1]), received.size() - at);
    deviceID = received.mid(at, count);
}

void SNMPRequestController::closeSNMPSock()
{
    for (const int sock : m_pBSock)
        close(sock);
    // Emptied so that a later call or the destructor does not close the same numbers again, which
    // by then may belong to other files.
    m_pBSock.clear();
}

SNMPRequestController::Request SNMPRequestController::makeScanStatusReq()
{
    return requestFor(TMX::kScanStatusRequestObject);
}

SNMPRequestController::Request SNMPRequestController::makeDeviceIDReq()
{
    return requestFor(TMX::kDeviceIDRequestObject);
}

bool SNMPRequestController::isResponsePDU(const uint8_t* datagram, size_t length)
{
    size_t at = 0;
    uint8_t tag = 0;
    size_t end = 0;
    return readPDUHeader(datagram, length, at, tag, end) && tag == TMX::kSNMPGetResponse;
}

// An agent that refuses an object still repeats its OID, so such a refusal passes as an answer,
// with errorFree false. When the result is false, errorFree is left as it was.
bool SNMPRequestController::isAnswerTo(
    const uint8_t* datagram, size_t length, const Request& request, bool& errorFree)
{
    FirstBinding answer;
    FirstBinding asked;
    // The request is parsed by the same reader, so its OID need not be known separately. Giving
    // both ends to equal makes OIDs of different lengths unequal, even where one begins with the
    // other.
    if (!readFirstBinding(datagram, length, answer) || answer.pduTag != TMX::kSNMPGetResponse
        || !readFirstBinding(request.data(), request.size(), asked)
        || !std::equal(answer.object, answer.object + answer.objectLength, asked.object,
            asked.object + asked.objectLength))
        return false;
    errorFree = answer.errorFree;
    return true;
}
