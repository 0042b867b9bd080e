#include "installer/authorization/HelperToolMain.h"

#include "installer/authorization/HelperExchange.h"
#include "installer/authorization/PeerIdentity.h"
#include "installer/authorization/PolkitRightCheck.h"
#include "installer/common/InstallerConstants.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <syslog.h>
#include <systemd/sd-daemon.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
using HelperExchange::Deadline;
using HelperTool::BASCommandProc;

struct Table
{
    std::span<const BASCommand> commands;
    std::span<const BASCommandProc> procedures;
};

// The listening socket that systemd handed over; -1, logged, when there is none.
int listeningSocket()
{
    const bool named = std::getenv("LISTEN_FDNAMES") != nullptr;
    char** names = nullptr;
    const int count = sd_listen_fds_with_names(1, &names);
    std::vector<int> master;
    bool others = false;
    for (int i = 0; i < count; ++i) {
        if (!named || std::strcmp(names[i], Helper::kListeningSocketName) == 0)
            master.push_back(SD_LISTEN_FDS_START + i);
        else
            others = true;
    }
    for (int i = 0; names && i < count; ++i)
        std::free(names[i]);
    std::free(names);

    if (others)
        syslog(LOG_WARNING, "Some sockets in dictionary will be ignored");
    if (master.size() > 1)
        syslog(LOG_WARNING, "Some sockets in array will be ignored");
    if (master.empty() || sd_is_socket_unix(master.front(), SOCK_STREAM, 1, nullptr, 0) <= 0) {
        errno = count < 0 ? -count : master.empty() ? ENOENT : ENOTSOCK;
        syslog(LOG_ERR, "Checkin failed: %m");
        return -1;
    }
    return master.front();
}

// A descriptor a procedure may hand over: its own, not the standard ones, the helper's sockets nor the
// peer's pidfd.
bool isHandedOver(int fd, int listener, int connection, int pidfd)
{
    return fd > STDERR_FILENO && fd != listener && fd != connection && fd != pidfd
        && ::fcntl(fd, F_GETFD) >= 0;
}

// Writes the response and hands over its descriptors, which are closed afterwards.
int answer(int connection, int listener, int pidfd, const QVariantMap& response, Deadline deadline)
{
    std::vector<int> descriptors;
    const QVariant listed = response.value(Installer::kDescriptorsKey);
    const bool valid = (!listed.isValid() || HelperExchange::descriptorNumbers(listed, &descriptors))
        && std::all_of(descriptors.cbegin(), descriptors.cend(),
            [&](int fd) { return isHandedOver(fd, listener, connection, pidfd); });
    if (!valid) {
        syslog(LOG_ERR, "Command listed descriptors that are not its own");
        return EBADF;
    }
    int error = HelperExchange::BASWriteDictionary(response, connection, deadline);
    for (size_t i = 0; !error && i < descriptors.size(); ++i)
        error = HelperExchange::sendDescriptor(connection, descriptors[i], deadline);
    std::sort(descriptors.begin(), descriptors.end());
    descriptors.erase(std::unique(descriptors.begin(), descriptors.end()), descriptors.end());
    for (const int fd : descriptors)
        ::close(fd);
    return error;
}

int serveRequest(int connection, int listener, const Table& table, const RightCheck& rights,
    const HelperPeer& peer, Deadline deadline)
{
    QVariantMap request;
    if (const int error = HelperExchange::BASReadDictionary(connection, &request, deadline))
        return error;

    // Nothing is done for a request before its command is found in the table.
    size_t index = 0;
    int32_t status = HelperExchange::FindCommand(request, table.commands, &index);
    if (status == Installer::kNoErr && index >= table.procedures.size())
        status = Installer::kUnknownCommandErr;
    const BASCommand* command = status == Installer::kNoErr ? &table.commands[index] : nullptr;
    if (command && command->rightName) {
        if (!rights.holdsRight(peer, command->rightName, deadline)) {
            status = Installer::kUserCanceledErr;
        } else if (!PeerIdentity::stillThere(peer)) {
            // The answer was about a process that has ended, or whose id another one has taken since.
            syslog(LOG_NOTICE, "Right %s refused: process %ld ended before the answer came",
                command->rightName, long(peer.pid));
            status = Installer::kUserCanceledErr;
        }
    }

    QVariantMap response;
    if (status == Installer::kNoErr) {
        status = table.procedures[index](peer, command->userData, request, &response);
        if (status == Installer::kNoErr)
            syslog(LOG_NOTICE, "Command callback succeeded");
        else
            syslog(LOG_NOTICE, "Command callback failed: %ld", long(status));
    } else {
        syslog(LOG_NOTICE, "Command refused: %ld", long(status));
    }
    if (!response.contains(Installer::kErrorKey))
        response.insert(Installer::kErrorKey, status);
    return answer(connection, listener, peer.pidfd, response, deadline);
}

// Waits for the client's first byte until the deadline: true when it came (or the client hung up, which the
// read that follows reports).
bool firstByteCame(int connection, Deadline deadline)
{
    for (;;) {
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd readable {connection, POLLIN, 0};
        const int n = ::poll(&readable, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true;
    }
}

// Ends the process when a request overruns its limit by the grace (SIGALRM's default action), whatever its
// procedure does: a timer of the request's own, so that requests served at once each have theirs.
class OverrunTimer
{
public:
    explicit OverrunTimer(milliseconds limit)
    {
        sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0) {
            m_armed = false;
            return;
        }
        const auto total = ceil<seconds>(limit + Helper::kOverrunGrace);
        itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t>(total.count());
        ::timer_settime(m_timer, 0, &when, nullptr);
    }
    ~OverrunTimer()
    {
        if (m_armed)
            ::timer_delete(m_timer);
    }
    OverrunTimer(const OverrunTimer&) = delete;
    OverrunTimer& operator=(const OverrunTimer&) = delete;

private:
    timer_t m_timer {};
    bool m_armed = true;
};

// The connections being served: how many in all and for each user, so that one user cannot take the
// helper from the others.
class Connections
{
public:
    // Counts a connection of the user in; false when the user or the helper already has as many as it may.
    bool admit(uid_t user)
    {
        std::lock_guard lock(m_mutex);
        if (m_total >= Helper::kMostConnections || m_perUser[user] >= Helper::kMostConnectionsPerUser)
            return false;
        ++m_total;
        ++m_perUser[user];
        return true;
    }
    void release(uid_t user)
    {
        std::lock_guard lock(m_mutex);
        --m_total;
        if (--m_perUser[user] == 0)
            m_perUser.erase(user);
        m_changed.notify_all();
    }
    bool idle()
    {
        std::lock_guard lock(m_mutex);
        return m_total == 0;
    }
    // Waits until none is served any more.
    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_total == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_total = 0;
    std::map<uid_t, int> m_perUser;
};

// Serves one accepted connection to its end, on a thread of its own.
void serveConnection(int connection, HelperPeer peer, Descriptor pidfd, int listener, const Table& table,
    const RightCheck& rights, const HelperTool::BASHelperOptions& options)
{
    const milliseconds limit = options.requestLimit;
    const Deadline deadline = HelperExchange::deadlineIn(limit);
    // Reads, writes and the right check end at the deadline; the timer ends a procedure that does not.
    const OverrunTimer overrun(limit);
    peer.pidfd = pidfd.get();
    int error = 0;
    const Deadline firstByte = std::min(deadline, HelperExchange::deadlineIn(options.firstByteLimit));
    if (!firstByteCame(connection, firstByte)) {
        syslog(LOG_NOTICE, "Dropped a client that sent nothing within %lld ms",
            static_cast<long long>(std::min(options.firstByteLimit, limit).count()));
        ::close(connection);
        return;
    }
    error = HelperExchange::SetNonBlocking(connection, false);
    if (!error)
        error = serveRequest(connection, listener, table, rights, peer, deadline);
    ::close(connection);
    if (error) {
        errno = error;
        syslog(LOG_NOTICE, "Request failed: %m");
    } else {
        syslog(LOG_NOTICE, "Request finished");
    }
}

// Accepts one connection and hands it to a thread of its own, unless its user already has as many being
// served as one may.
void acceptConnection(int listener, const Table& table, const RightCheck& rights,
    const HelperTool::BASHelperOptions& options, Connections& connections)
{
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            syslog(LOG_ERR, "Request failed: %m");
        return;
    }
    // Who connected is taken now, before anything is read: a process that has ended by now, whose id another
    // may have taken, is no one to ask polkit about.
    HelperPeer peer;
    Descriptor pidfd;
    const int error = PeerIdentity::take(connection, options.peerPidfd, &peer, &pidfd);
    if (error == ESRCH) {
        ucred credentials {};
        socklen_t size = sizeof credentials;
        ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
        syslog(LOG_NOTICE, "Request refused: process %ld, which connected, has ended", long(credentials.pid));
        ::close(connection);
        return;
    }
    if (error) {
        errno = error;
        syslog(LOG_NOTICE, "Request failed: %m");
        ::close(connection);
        return;
    }
    if (!connections.admit(peer.uid)) {
        syslog(LOG_NOTICE, "Request refused: user %ld has %d requests being served", long(peer.uid),
            Helper::kMostConnectionsPerUser);
        ::close(connection);
        return;
    }
    std::thread([connection, peer, pidfd = std::move(pidfd), listener, &table, &rights, &options,
                    &connections]() mutable {
        serveConnection(connection, peer, std::move(pidfd), listener, table, rights, options);
        connections.release(peer.uid);
    }).detach();
}

} // namespace

namespace HelperTool {

int BASHelperToolMain(std::span<const BASCommand> commands, std::span<const BASCommandProc> procedures,
    const BASHelperOptions& options)
{
    ::openlog(Helper::kLogName, LOG_PID | (options.logToStandardError ? LOG_PERROR : 0), LOG_DAEMON);
    syslog(LOG_NOTICE, "Starting up");
    if (const char* wait = std::getenv(Helper::kWaitForDebuggerVariable); wait && std::atoi(wait) != 0) {
        syslog(LOG_NOTICE, "Waiting for debugger");
        ::pause();
    }
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        syslog(LOG_ERR, "Could not ignore SIGPIPE: %m");
        return 1;
    }
    if (std::signal(SIGALRM, SIG_DFL) == SIG_ERR) {
        syslog(LOG_ERR, "Could not set up the request timer: %m");
        return 1;
    }
    const int listener = listeningSocket();
    if (listener < 0)
        return 1;
    // A connection that went away between the wake-up and accept must not leave accept waiting.
    if (const int error = HelperExchange::SetNonBlocking(listener, true)) {
        errno = error;
        syslog(LOG_ERR, "Checkin failed: %m");
        return 1;
    }

    const PolkitRightCheck polkit;
    const RightCheck& rights = options.rightCheck ? *options.rightCheck : polkit;
    const Table table {commands, procedures};
    // Never destroyed: a thread that served a connection may still be ending as the process does.
    static Connections& connections = *new Connections;
    for (;;) {
        pollfd incoming {listener, POLLIN, 0};
        const auto idle = std::min<long long>(options.idleLimit.count(), INT_MAX);
        const int ready = ::poll(&incoming, 1, static_cast<int>(idle));
        if (ready == 0 && connections.idle()) {
            syslog(LOG_NOTICE, "Shutting down");
            return 0;
        }
        if (ready == 0)
            continue;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            syslog(LOG_ERR, "Could not wait for a connection: %m");
            connections.waitUntilIdle();
            return 1;
        }
        acceptConnection(listener, table, rights, options, connections);
    }
}

} // namespace HelperTool
