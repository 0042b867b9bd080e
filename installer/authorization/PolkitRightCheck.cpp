/*
 * Runs pkcheck as a child process and grants the right only when it exits with 0 before the
 * deadline. holdsRight() builds the subject from the peer's id, start time and user, starts the
 * program and leaves the waiting to waitUntil(), which reaps the child also after killing it. An
 * unreadable start time, a failed start and a timeout all end in a refusal.
 */
#include "installer/authorization/PolkitRightCheck.h"

#include "installer/authorization/HelperConstants.h"
#include "platform/core/ProgramSpawn.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

// Field 22 of /proc/<pid>/stat, counted after the command name, which may hold blanks and parentheses.
constexpr int kStartTimeAfterName = 19;
constexpr size_t kLargestStatLine = 4096;

// Waits for the child until the deadline, then kills it: its exit status, or nothing.
std::optional<int> waitUntil(pid_t child, HelperExchange::Deadline deadline)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    bool ended = false;
    while (pidfd >= 0 && !ended) {
        // Rounded up, so that 0.3 ms left still waits 1 ms instead of counting as expired.
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd exit {pidfd, POLLIN, 0};
        const int n = ::poll(&exit, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        ended = n > 0;
        if (n < 0 && errno != EINTR)
            break;
    }
    if (pidfd >= 0)
        ::close(pidfd);
    // Also reached when no pidfd could be opened, since the child could then not be waited for
    // with a limit. It is not reaped yet, so its id cannot have passed to another process.
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    // An exit status that arrives only after the deadline is dropped, even a 0.
    if (!ended || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

bool PolkitRightCheck::holdsRight(
    const HelperPeer& peer, const char* right, HelperExchange::Deadline deadline) const
{
    // The start time taken at accept names the very process that connected (PeerIdentity).
    const std::optional<unsigned long long> started
        = peer.startTime != 0 ? std::optional(peer.startTime) : processStartTime(peer.pid);
    if (!started || !right)
        return false;
    QByteArray action = actionForRight(QString::fromUtf8(right)).toUtf8();
    // Process 4321, started at tick 98765 and run by user 1000, becomes "4321,98765,1000".
    QByteArray subject = QByteArray::number(peer.pid) + ',' + QByteArray::number(*started) + ','
        + QByteArray::number(peer.uid);
    char actionOption[] = "--action-id";
    char processOption[] = "--process";
    char interactionOption[] = "--allow-user-interaction";
    char* argv[] = {const_cast<char*>(Helper::kPkcheck), actionOption, action.data(), processOption,
        subject.data(), interactionOption, nullptr};
    char path[] = "PATH=/usr/bin:/bin";
    char locale[] = "LC_ALL=C";
    char* environment[] = {path, locale, nullptr};

    ProgramSpawn::Options options;
    options.output = ProgramSpawn::Output::Discarded;
    options.environment = environment;
    pid_t child = -1;
    const int spawned = ProgramSpawn::start(child, Helper::kPkcheck, argv, options);
    if (spawned != 0) {
        errno = spawned;
        syslog(LOG_ERR, "Could not run pkcheck: %m");
        return false;
    }
    const std::optional<int> status = waitUntil(child, deadline);
    // An empty status compares unequal to 0, so a timeout or a death by signal refuses; the log
    // shows it as -1.
    const bool granted = status == 0;
    if (!granted)
        syslog(LOG_NOTICE, "Right %s refused to process %ld (pkcheck status %d)", right, long(peer.pid),
            status.value_or(-1));
    return granted;
}

std::optional<unsigned long long> PolkitRightCheck::processStartTime(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", long(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char line[kLargestStatLine];
    ssize_t length = -1;
    do
        length = ::read(fd, line, sizeof line - 1);
    while (length < 0 && errno == EINTR);
    ::close(fd);
    if (length <= 0)
        return std::nullopt;
    const QByteArray text(line, length);
    // The name may itself hold ')', as in "7 (a) b) S 1", so the last one ends it. What follows
    // starts with field 3, the state, at index 0, which puts field 22 at index 19.
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() <= kStartTimeAfterName)
        return std::nullopt;
    bool numeric = false;
    const unsigned long long ticks = fields.at(kStartTimeAfterName).toULongLong(&numeric);
    return numeric ? std::optional(ticks) : std::nullopt;
}

QString PolkitRightCheck::actionForRight(const QString& right)
{
    return right.toLower();
}
