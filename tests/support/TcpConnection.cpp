/*
 * Buffers what a socket receives, so that reads can be cut by size or delimiter however the bytes
 * arrive. read and readUntil take from the front of the pending bytes and call receive for more,
 * while write sends straight to the socket. Before each recv or send comes wait, which also
 * watches the stop descriptor, so another thread can end a blocked call early.
 */
#include "tests/support/TcpConnection.h"

#include <array>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

// A single request or job never needs more; a peer that sends more is cut off.
constexpr size_t kPendingCap = 16 << 20;

} // namespace

TcpConnection::TcpConnection(int socket, int stopFd, Recorder recorder)
    : m_socket(socket), m_stopFd(stopFd), m_recorder(std::move(recorder))
{ }

TcpConnection::~TcpConnection()
{
    close();
}

std::string TcpConnection::read(size_t max, std::chrono::milliseconds timeout)
{
    if (m_pending.empty())
        receive(timeout);
    const std::string result = m_pending.substr(0, max);
    m_pending.erase(0, result.size());
    return result;
}

std::optional<std::string> TcpConnection::readUntil(
    std::string_view delimiter, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t found = m_pending.find(delimiter);
    while (found == std::string::npos) {
        // Each round gets only the time still left, so a peer that trickles bytes does not restart
        // the time-out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !receive(left))
            return std::nullopt;
        found = m_pending.find(delimiter);
    }
    std::string result = m_pending.substr(0, found + delimiter.size());
    m_pending.erase(0, result.size());
    return result;
}

bool TcpConnection::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // The five seconds apply to each wait, not to the whole text: a slow peer that keeps
        // reading is served to the end.
        if (m_socket < 0 || !wait(POLLOUT, std::chrono::seconds(5)))
            return false;
        const ssize_t count = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

bool TcpConnection::pause(std::chrono::milliseconds duration)
{
    return m_socket >= 0 && pauseWhileConnected(m_socket, m_stopFd, duration);
}

FaultChannel TcpConnection::channel()
{
    // Both functions capture this, so the channel must not be used after the connection is
    // destroyed.
    return {[this](std::string_view bytes) { return write(bytes); },
        [this](std::chrono::milliseconds duration) { return pause(duration); }};
}

void TcpConnection::close()
{
    if (m_socket < 0)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    // Makes a second close, such as the destructor's, do nothing, and later receives and writes
    // fail instead of touching a reused descriptor.
    m_socket = -1;
}

bool TcpConnection::receive(std::chrono::milliseconds timeout)
{
    if (m_socket < 0 || m_pending.size() >= kPendingCap || !wait(POLLIN, timeout))
        return false;
    std::array<char, 65536> buffer {};
    ssize_t count = 0;
    do {
        count = ::recv(m_socket, buffer.data(), buffer.size(), 0);
    } while (count < 0 && errno == EINTR);
    if (count <= 0)
        return false;
    const std::string_view chunk(buffer.data(), static_cast<size_t>(count));
    m_pending.append(chunk);
    if (m_recorder)
        m_recorder(chunk);
    return true;
}

bool TcpConnection::wait(short events, std::chrono::milliseconds timeout) const
{
    std::array<pollfd, 2> entries {pollfd {m_socket, events, 0}, pollfd {m_stopFd, POLLIN, 0}};
    int ready = 0;
    do {
        ready = ::poll(entries.data(), entries.size(), static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    // A stop wins over a ready socket. A hang-up or error also counts as ready, and the recv or
    // send that follows reports it.
    return ready > 0 && entries[1].revents == 0 && entries[0].revents != 0;
}

} // namespace nexolt::testsupport
