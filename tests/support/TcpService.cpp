/*
 * Accepts connections on one thread and runs the handler for each on another, keeping a record of
 * the bytes received. The constructor binds, then starts acceptLoop, which adds a record and a
 * session per connection; finished sessions are joined at a later accept or by stop. The mutex
 * guards the records, the sessions and the running count. The stop descriptor is written once and
 * never read, so it stays readable and wakes the acceptor and every connection's wait.
 */
#include "tests/support/TcpService.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

// A bound and listening socket, or -1 with errno set.
int listenOn(const std::string& address, uint16_t port)
{
    sockaddr_storage storage {};
    socklen_t length = 0;
    auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
    if (::inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        length = sizeof v4;
    } else if (::inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        length = sizeof v6;
    } else {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0 || ::listen(fd, 16) != 0) {
        // Kept because close may overwrite errno, from which the constructor builds its message.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Asks the socket itself, because a request for port 0 leaves the choice to the system.
uint16_t boundPort(int fd)
{
    sockaddr_storage storage {};
    socklen_t length = sizeof storage;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length);
    return storage.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port)
                                         : ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
}

} // namespace

TcpService::TcpService(const std::string& address, uint16_t port, Handler handler)
    : m_handler(std::move(handler)), m_listenFd(listenOn(address, port))
{
    if (m_listenFd < 0)
        throw std::runtime_error(
            "cannot listen on " + address + " port " + std::to_string(port) + ": " + std::strerror(errno));
    m_port = boundPort(m_listenFd);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    // Started last, because the thread uses both descriptors as soon as it runs.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

TcpService::~TcpService()
{
    stop();
    ::close(m_stopFd);
}

void TcpService::stop()
{
    if (!m_acceptor.joinable())
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof one);
    // Joined before the sessions are taken, so none can be added afterwards.
    m_acceptor.join();
    ::close(m_listenFd);
    std::list<Session> sessions;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock but joined without it, because each ending handler thread needs
        // the mutex to mark itself done. Swapping leaves the list elements where they are, so the
        // threads' references to them stay valid.
        sessions.swap(m_sessions);
    }
    for (Session& session : sessions)
        session.thread.join();
}

std::vector<std::string> TcpService::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool TcpService::waitForConnections(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Records are never removed, so connections that have already ended still count.
    return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= count && m_running == 0; });
}

void TcpService::acceptLoop()
{
    for (;;) {
        std::array<pollfd, 2> entries {pollfd {m_listenFd, POLLIN, 0}, pollfd {m_stopFd, POLLIN, 0}};
        if (::poll(entries.data(), entries.size(), -1) < 0 && errno != EINTR)
            return;
        if (entries[1].revents != 0)
            return;
        if (entries[0].revents == 0)
            continue;
        const int socket = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        reapFinishedSessions();
        std::lock_guard lock(m_mutex);
        const size_t index = m_received.size();
        m_received.emplace_back();
        ++m_running;
        // The thread keeps this reference while other sessions come and go, which a list allows
        // and a vector would not.
        Session& session = m_sessions.emplace_back();
        session.thread = std::thread([this, socket, index, &session] {
            TcpConnection connection(socket, m_stopFd, [this, index](std::string_view chunk) {
                std::lock_guard lock(m_mutex);
                // Looked up by index each time, since adding a record may move the vector's
                // elements.
                m_received[index].append(chunk);
            });
            m_handler(connection);
            // Closed before the running count drops, so waitForConnections cannot succeed while
            // this connection is still open.
            connection.close();
            std::lock_guard lock(m_mutex);
            session.done = true;
            --m_running;
            m_changed.notify_all();
        });
    }
}

// Keeps a long-running service (the demo's devices) from piling up finished threads.
void TcpService::reapFinishedSessions()
{
    std::list<Session> finished;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_sessions.begin(); it != m_sessions.end();) {
            const auto current = it++;
            if (current->done)
                finished.splice(finished.end(), m_sessions, current);
        }
    }
    // Joined outside the lock, because a thread marked done may still be waking waiters or
    // releasing the mutex.
    for (Session& session : finished)
        session.thread.join();
}

} // namespace nexolt::testsupport
