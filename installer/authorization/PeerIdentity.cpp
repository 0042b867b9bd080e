#include "installer/authorization/PeerIdentity.h"

#include "installer/authorization/PolkitRightCheck.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

// The kernel has had SO_PEERPIDFD since Linux 6.5; C library headers may not name it yet. Its number is the
// generic one on these architectures.
#if !defined(SO_PEERPIDFD)                                                                               \
    && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__)             \
        || defined(__riscv))
#define SO_PEERPIDFD 77
#endif

namespace {

constexpr size_t kLargestStatusFile = 8192;

// The process a pidfd names has not ended (a pidfd becomes readable when its process exits).
bool alive(int pidfd)
{
    pollfd exited {pidfd, POLLIN, 0};
    int n = -1;
    do
        n = ::poll(&exited, 1, 0);
    while (n < 0 && errno == EINTR);
    return n == 0;
}

int kernelPidfd(int connection)
{
#ifdef SO_PEERPIDFD
    int fd = -1;
    socklen_t size = sizeof fd;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERPIDFD, &fd, &size) == 0)
        return fd;
    // A kernel without it; any other answer means the process has gone.
    return errno == ENOPROTOOPT || errno == EOPNOTSUPP ? -2 : -1;
#else
    (void)connection;
    return -2;
#endif
}

} // namespace

namespace PeerIdentity {

int take(int connection, Pidfd way, HelperPeer* peer, Descriptor* pidfd)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return errno;
    if (credentials.pid <= 0)
        return ESRCH;

    int fd = way == Pidfd::PeerPidfdFirst ? kernelPidfd(connection) : -2;
    if (fd == -1)
        return ESRCH;
    const bool opened = fd == -2;
    if (opened) {
        // Without the kernel's own, the id is opened right after accept: a process that took it over after
        // the one that connected ended is refused unless it runs as the same user (whose own it then is).
        fd = static_cast<int>(::syscall(SYS_pidfd_open, credentials.pid, 0));
        if (fd < 0)
            return ESRCH;
    }
    Descriptor owned(fd);
    if (opened && effectiveUser(credentials.pid) != credentials.uid)
        return ESRCH;
    // Read while the pidfd shows the process alive: the id is then still its own, and so is the start time.
    const std::optional<unsigned long long> started = PolkitRightCheck::processStartTime(credentials.pid);
    if (!started || !alive(owned.get()))
        return ESRCH;
    *peer = {credentials.pid, credentials.uid, credentials.gid, owned.get(), *started};
    *pidfd = std::move(owned);
    return 0;
}

std::optional<uid_t> effectiveUser(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/status", long(pid));
    const Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (!file.isValid())
        return std::nullopt;
    QByteArray text;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || static_cast<size_t>(text.size() + n) > kLargestStatusFile)
            break;
        text.append(buffer, n);
    }
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // Real, effective, saved and file-system user.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool numeric = false;
        const uint uid = fields.value(1).toUInt(&numeric);
        return numeric ? std::optional<uid_t>(uid) : std::nullopt;
    }
    return std::nullopt;
}

bool stillThere(const HelperPeer& peer)
{
    return peer.pidfd >= 0 && alive(peer.pidfd)
        && PolkitRightCheck::processStartTime(peer.pid) == std::optional(peer.startTime);
}

} // namespace PeerIdentity
