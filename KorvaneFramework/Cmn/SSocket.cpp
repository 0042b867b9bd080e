/*
 * Wraps one POSIX socket descriptor from creation through binding or connecting to transfer and
 * closing. Host texts first pass through SNet::convertDNS2IpAddress, which gives a numeric text
 * and its family; resolve() then turns that text into the socket address a connect needs. The
 * bounded calls share waitReady(), which polls in slices against an ISClock deadline. Descriptor
 * and family change together in setSocketWithoutDestroy(), with -1 and 0 standing for no socket.
 */
#include "KorvaneFramework/Cmn/SSocket.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Cmn/SLogger.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KorvaneFramework::NetSDK {
namespace {

using Common::ISClock;
using std::chrono::milliseconds;

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_NET_SDK);
}

const char* familyName(SNet::SSocketFamily family)
{
    return family == AF_INET ? "IPv4" : family == AF_INET6 ? "IPv6" : "UNDEFINED";
}

// Waits until the socket is ready for events or timeoutMs has passed on the clock seam. Each poll lasts at
// most the real time the clock needs to reach the bound, then the clock is read again, so a test clock that
// runs fast ends the wait on time. 1 ready, 0 time-out, -1 error (errno set).
int waitReady(int socket, short events, uint32_t timeoutMs)
{
    ISClock& clock = ISClock::instance();
    const milliseconds deadline = clock.now() + milliseconds(timeoutMs);
    for (;;) {
        const milliseconds real = clock.realTimeUntil(deadline);
        // Once the time is used up the answer is 0 without a last look at the socket.
        if (real.count() <= 0)
            return 0;
        pollfd entry {socket, events, 0};
        // The minimum is taken as long long, so a long remaining time is cut to the slice before
        // it is narrowed to the int that poll takes.
        const int slice = int(std::min<long long>(real.count(), NetSDK::kSocketWaitSliceMs));
        const int result = ::poll(&entry, 1, slice);
        // Poll also reports POLLERR and POLLHUP, which nobody asked for, so 1 does not mean
        // success: the caller learns of a failure from SO_ERROR or from its next send or receive.
        if (result > 0)
            return 1;
        // An expired slice (0) and a signal (EINTR) both go round again. The deadline was fixed
        // before the loop, so repeated signals cannot lengthen the wait.
        if (result < 0 && errno != EINTR)
            return -1;
    }
}

// Lets unique_ptr free the whole getaddrinfo chain. It is not called for a null pointer, so an
// empty list needs no check.
struct AddrInfoDeleter
{
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

// The resolver's addresses for a numeric host text and port, of the family and socket type.
AddrInfoList resolve(const char* host, uint16_t port, SNet::SSocketFamily family, int socketType)
{
    // The longest port text, "65535", takes 6 bytes with its terminator.
    char service[8];
    KFStringRoutines::Snprintf(service, sizeof service, "%u", unsigned(port));
    addrinfo hints {};
    hints.ai_family = family;
    // A type of 0, which socketType() gives on failure, leaves the type open; the same address may
    // then be listed once for each type.
    hints.ai_socktype = socketType;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, service, &hints, &list) != 0)
        return AddrInfoList();
    return AddrInfoList(list);
}

// Asks the system, because the object keeps only descriptor and family and a descriptor taken by
// setSocket() may be of any type.
int socketType(int socket)
{
    int type = 0;
    socklen_t length = sizeof type;
    return ::getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &length) == 0 ? type : 0;
}

// Takes the error as an argument because logging may itself change errno. It only logs: the
// descriptor stays open after a broken connection until the owner calls destroy().
void reportSendError(int error)
{
    if (error == SSocketError::SOCKET_CONNECTION_BROKEN)
        logger().formattedReport("[SOCKET SEND]: ERROR! connection was broken, socket SHOULD be destroyed");
    else
        logger().formattedReport("[SOCKET SEND]: ERROR! id = %d", error);
}

} // namespace

SAutoSocketSystem SSocket::m_auto_load_socket_system;

SSocket::~SSocket()
{
    destroy();
}

// On false the descriptor passed in still belongs to the caller, who has to close it.
bool SSocket::setSocket(int socket, SSocketFamily family)
{
    if (isCreated())
        return false;
    setSocketWithoutDestroy(socket, family);
    return true;
}

// The previous descriptor is simply forgotten, so it must already be closed or have another owner.
// destroy() uses this with -1 and 0 to mark the object empty.
void SSocket::setSocketWithoutDestroy(int socket, SSocketFamily family)
{
    m_socket = socket;
    m_family = family;
}

// When the old descriptor cannot be closed it stays in place and the new one remains the caller's.
bool SSocket::setSocketForce(int socket, SSocketFamily family)
{
    if (!destroy())
        return false;
    setSocketWithoutDestroy(socket, family);
    return true;
}

bool SSocket::create(SSocketFamily family, int type, int protocol)
{
    if (isCreated())
        return false;
    // SOCK_CLOEXEC is set in the same call, so no other thread can start a program that inherits
    // the descriptor before the flag is on.
    const int socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (socket == -1)
        return false;
    setSocketWithoutDestroy(socket, family);
    return true;
}

bool SSocket::createTCP(SSocketFamily family)
{
    return create(family, SOCK_STREAM, IPPROTO_TCP);
}

bool SSocket::createUDP(SSocketFamily family)
{
    return create(family, SOCK_DGRAM, IPPROTO_UDP);
}

bool SSocket::createTCP(const AChar* address)
{
    // Tested before the conversion, so an object that already has a socket does not cost a name
    // lookup.
    if (isCreated())
        return false;
    TKFString converted;
    SSocketFamily family = 0;
    if (!SNet::convertDNS2IpAddress(address, converted, true, &family)) {
        logger().formattedReport("[SOCKET CREATE] ERROR: can't detect socket family for '%ts'", address);
        return false;
    }
    logger().formattedReport("[SOCKET CREATE] create socket with address: '%ts', family: '%ts'",
        converted.c_str(), familyName(family));
    return createTCP(family);
}

bool SSocket::createUDP(const AChar* address)
{
    if (isCreated())
        return false;
    TKFString converted;
    SSocketFamily family = 0;
    // The order matters: family is filled by the conversion, and createUDP(family) runs only after
    // that succeeded.
    return SNet::convertDNS2IpAddress(address, converted, true, &family) && createUDP(family);
}

// Having nothing to close counts as success, so repeated calls do no harm. Close is not retried
// after EINTR, since the number may by then belong to a descriptor opened by another thread. After
// EBADF the fields stay, and isCreated() remains true.
bool SSocket::destroy()
{
    if (!isCreated())
        return true;
    // Linux releases the descriptor even when close reports an error; only EBADF means it was not ours.
    if (::close(m_socket) != 0 && errno == EBADF)
        return false;
    setSocketWithoutDestroy(-1, 0);
    return true;
}

// Without this option Linux refuses a send to a broadcast address with EACCES.
bool SSocket::prepare2Broadcasting() const
{
    return isCreated()
        && ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, SSocketError::BROADCAST_PERMISSION_OPTION_VALUE,
               SSocketError::BROADCAST_PERMISSION_VALUE_LENGTH)
        == 0;
}

bool SSocket::setNonblockingMode() const
{
    if (!isCreated())
        return false;
    // The present flags are read first so that only O_NONBLOCK changes and the other status flags
    // survive.
    const int flags = ::fcntl(m_socket, F_GETFL);
    return flags != -1 && ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool SSocket::setBlockingMode() const
{
    if (!isCreated())
        return false;
    const int flags = ::fcntl(m_socket, F_GETFL);
    return flags != -1 && ::fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool SSocket::bind(const AChar* localAddress, uint16_t port, const AChar* familyHint) const
{
    if (!isCreated())
        return false;
    SSocketFamily family = m_family;
    // The hint serves this call alone; m_family keeps its value. A hint that does not convert
    // fails the bind instead of falling back to the socket's own family.
    if (familyHint && *familyHint) {
        TKFString converted;
        if (!SNet::convertDNS2IpAddress(familyHint, converted, true, &family))
            return false;
    }
    const bool anyAddress = !localAddress || !*localAddress;
    if (family == AF_INET) {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // Port 0 lets the system choose a free port, which getLocalIpAddressInfo() can read back
        // afterwards.
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (!anyAddress
            && SNet::inet_pton4(localAddress, reinterpret_cast<uint8_t*>(&address.sin_addr), true) != 1)
            return false;
        return ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (family == AF_INET6) {
        sockaddr_in6 address {};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_any;
        if (!anyAddress
            && SNet::inet_pton6(ThrowOffScopeIdFromIPv6(localAddress).c_str(), address.sin6_addr.s6_addr)
                != 1)
            return false;
        return ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    return false;
}

bool SSocket::connect(const AChar* host, uint16_t port) const
{
    if (!isCreated())
        return false;
    TKFString converted;
    SSocketFamily family = 0;
    if (!SNet::convertDNS2IpAddress(host, converted, true, &family))
        return false;
    // The text is already numeric here. This second step yields a ready socket address with the
    // port in network order; a failure yields an empty list, so the loop is skipped and the result
    // is false.
    const AddrInfoList list = resolve(converted.c_str(), port, family, socketType(m_socket));
    for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
        if (entry->ai_family == family && ::connect(m_socket, entry->ai_addr, entry->ai_addrlen) == 0)
            return true;
    }
    return false;
}

bool SSocket::connectTimeout(const AChar* host, uint16_t port, uint32_t timeoutMs) const
{
    if (!isCreated()) {
        logger().formattedReport("[SOCKET CONNECT]: ERROR! socket is not created");
        return false;
    }
    TKFString converted;
    SSocketFamily family = 0;
    if (!SNet::convertDNS2IpAddress(host, converted, true, &family)) {
        logger().formattedReport("[SOCKET CONNECT]: ERROR! can't convert %ts to ip adress", host);
        return false;
    }
    const AddrInfoList list = resolve(converted.c_str(), port, family, socketType(m_socket));
    if (!list) {
        logger().formattedReport("[SOCKET CONNECT]: ERROR! getaddrinfo for %ts failed", converted.c_str());
        return false;
    }
    // Must come before the loop: only a non-blocking connect returns at once and leaves the
    // waiting to waitReady().
    if (!setNonblockingMode()) {
        logger().formattedReport("[SOCKET CONNECT]: ERROR! setNonblockingMode failed");
        return false;
    }
    bool connected = false;
    for (const addrinfo* entry = list.get(); entry && !connected; entry = entry->ai_next) {
        if (entry->ai_family != family)
            continue;
        if (::connect(m_socket, entry->ai_addr, entry->ai_addrlen) == 0) {
            connected = true;
            break;
        }
        // EINPROGRESS is the usual answer of a non-blocking connect and means that the attempt is
        // under way, so the warning logged below is not yet a failure.
        if (errno != EINPROGRESS) {
            logger().formattedReport("[SOCKET CONNECT]: ERROR! connect failed with error: %#0x", errno);
            break;
        }
        logger().formattedReport(
            "[SOCKET CONNECT]: WARNING! connect failed with error E_NON_BLOCKING_AFTER_CONNECT");
        // The bound starts anew for each address: two silent addresses with 3000 ms take about
        // 6000 ms in all.
        const int ready = waitReady(m_socket, POLLOUT, timeoutMs);
        if (ready != 1) {
            logger().formattedReport(
                "[SOCKET CONNECT]: WARNING! select return total_socket_ready = %d", ready);
            continue;
        }
        // Writable only means that the attempt has ended. SO_ERROR tells how: 0 for connected,
        // otherwise the error, such as ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    // Reached on success and failure alike once the mode was switched, so a socket that was
    // non-blocking before the call is set to blocking too.
    setBlockingMode();
    if (connected)
        logger().formattedReport(
            "[SOCKET CONNECT]: SUCCESS! connected to %ts : %d", converted.c_str(), int(port));
    else
        logger().formattedReport(
            "[SOCKET CONNECT]: ERROR! didn't connected to %ts : %d", converted.c_str(), int(port));
    return connected;
}

bool SSocket::send(const void* data, uint32_t size, uint32_t& sent) const
{
    if (!isCreated() || !data || size == 0)
        return false;
    // Cleared after the argument checks, so a call refused there leaves the caller's value
    // untouched.
    sent = 0;
    const ssize_t result = ::send(m_socket, data, size, SSocketParameters::SOCKET_SEND_BEHAVIOR_FLAGS);
    if (result == -1) {
        reportSendError(errno);
        return false;
    }
    sent = uint32_t(result);
    return true;
}

bool SSocket::sendTimeout(const void* data, uint32_t size, uint32_t& sent, uint32_t timeoutMs) const
{
    if (!isCreated() || !data || size == 0)
        return false;
    sent = 0;
    ISClock& clock = ISClock::instance();
    // One deadline covers the whole transfer, however many sends and waits it takes.
    const milliseconds deadline = clock.now() + milliseconds(timeoutMs);
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (sent < size) {
        // MSG_DONTWAIT makes this single call non-blocking whatever the descriptor's mode. If 4096
        // of 10000 bytes are taken, the next round sends 5904 from offset 4096.
        const ssize_t result = ::send(m_socket, bytes + sent, size - sent,
            SSocketParameters::SOCKET_SEND_BEHAVIOR_FLAGS | MSG_DONTWAIT);
        if (result >= 0) {
            sent += uint32_t(result);
            continue;
        }
        if (errno == EINTR)
            continue;
        // Only a full send buffer leads on to the wait; other errors end the transfer, with sent
        // holding what went out before.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            reportSendError(errno);
            return false;
        }
        // The clock is read only when the buffer is full, so a time-out of 0 still sends what
        // fits. The test for more than 0 keeps a negative remainder from becoming a huge unsigned
        // wait.
        const milliseconds remaining = deadline - clock.now();
        const int ready
            = remaining.count() > 0 ? waitReady(m_socket, POLLOUT, uint32_t(remaining.count())) : 0;
        if (ready != 1) {
            logger().formattedReport(
                "[SOCKET SEND]: ERROR! peer took %u of %u bytes within %u ms", sent, size, timeoutMs);
            return false;
        }
    }
    return true;
}

bool SSocket::receive(void* buffer, uint32_t size, uint32_t& received) const
{
    if (!isCreated() || !buffer || size == 0)
        return false;
    received = 0;
    const ssize_t result = ::recv(m_socket, buffer, size, SSocketParameters::SOCKET_RECV_BEHAVIOR_FLAGS);
    if (result == -1) {
        logger().formattedReport("[SOCKET RECV]: ERROR! id = %d", errno);
        return false;
    }
    received = uint32_t(result);
    // A result of 0 means that the peer closed a stream, or that an empty datagram came; both give
    // false with received 0.
    return result > 0;
}

bool SSocket::receiveTimeout(void* buffer, uint32_t size, uint32_t& received, uint32_t timeoutMs) const
{
    if (!isCreated() || !buffer || size == 0 || timeoutMs == 0)
        return false;
    received = 0;
    // A time-out and a poll error give the same answer. A hang-up counts as ready and is told by
    // the receive that follows.
    if (waitReady(m_socket, POLLIN, timeoutMs) != 1)
        return false;
    return receive(buffer, size, received);
}

// The outputs are filled step by step, so they are meaningful only after true. A socket not yet
// bound gives the wildcard address and port 0.
bool SSocket::getLocalIpAddressInfo(SSocketFamily& family, Common::SDynamicBuffer<unsigned char>& address,
    uint32_t& scopeId, TKFString& text, uint16_t& port) const
{
    if (!isCreated())
        return false;
    // Large enough for either family, whose real type is known only after the call, from
    // ss_family.
    sockaddr_storage local {};
    socklen_t length = sizeof local;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return false;
    char host[kMaxHostTextLength + 1];
    char service[NI_MAXSERV];
    // The numeric flags keep this from asking a name server, which could block.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&local), length, host, sizeof host, service,
            sizeof service, NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return false;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (local.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(local);
        bytes = reinterpret_cast<const uint8_t*>(&ipv4.sin_addr);
        size = 4;
        // IPv4 has no scope; the reset keeps a reused variable from carrying an old IPv6 one.
        scopeId = 0;
        port = ntohs(ipv4.sin_port);
    } else if (local.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(local);
        bytes = ipv6.sin6_addr.s6_addr;
        size = 16;
        scopeId = ipv6.sin6_scope_id;
        port = ntohs(ipv6.sin6_port);
    } else {
        return false;
    }
    if (!address.resize(size))
        return false;
    std::copy(bytes, bytes + size, address.getPtr(0));
    family = local.ss_family;
    return text.assign(host);
}

} // namespace KorvaneFramework::NetSDK
