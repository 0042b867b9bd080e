/*
 * Sends a request over a fresh connection, half-closes it and gathers the answer until the peer
 * closes. The answer counts only when that close is seen, so a time-out or a receive error
 * discards whatever had arrived.
 */
#include "tests/support/TcpClient.h"

#include <array>
#include <cerrno>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

int connectTo(const std::string& address, uint16_t port)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    // Numeric address and port only, so no name lookup can delay or divert the connection.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    return fd;
}

} // namespace

std::optional<std::string> TcpClient::exchange(
    const std::string& address, uint16_t port, std::string_view request, std::chrono::milliseconds timeout)
{
    const int fd = connectTo(address, port);
    if (fd < 0)
        return std::nullopt;
    while (!request.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        const ssize_t count = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        // A failed send ends only the sending; what the peer has answered can still be collected
        // below.
        if (count <= 0)
            break;
        request.remove_prefix(static_cast<size_t>(count));
    }
    ::shutdown(fd, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    std::array<char, 4096> buffer {};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry {fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t count = ::recv(fd, buffer.data(), buffer.size(), 0);
        // Zero means the peer closed: a success even with nothing received, so an empty string
        // differs from no value.
        if (count == 0) {
            ::close(fd);
            return received;
        }
        if (count < 0 && errno != EINTR)
            break;
        if (count > 0)
            received.append(buffer.data(), static_cast<size_t>(count));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace nexolt::testsupport
