/*
 * Leases loopback addresses between processes by holding an exclusive flock on a lock file in a
 * shared folder. A lease function opens and checks the folder, takes the lock through lock(),
 * closes the folder and hands the lock descriptor to the returned object. The lease lasts while
 * that descriptor is open: a move passes it on and release() closes it. A bind probe lets
 * leaseIPv4() also pass over addresses served by programs that take no lock.
 */
#include "tests/support/LoopbackAddress.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

constexpr const char* kLockFolder = "/tmp/nexolt-tests";
constexpr int kFirstHost = 2;
constexpr int kLastHost = 254;
constexpr uint16_t kSnmpPort = 161;
constexpr uint16_t kHttpPort = 80;

// The folder sits at a fixed place in /tmp: refuse one that another user could have planted or can write.
int openLockFolder()
{
    // Another test process may have created the folder first, so EEXIST is accepted and the checks
    // below decide whether it can be used.
    if (::mkdir(kLockFolder, 0755) != 0 && errno != EEXIST)
        throw std::runtime_error(std::string("mkdir ") + kLockFolder + ": " + std::strerror(errno));
    // O_NOFOLLOW refuses a symbolic link in the folder's place. The checks and the later openat()
    // use this descriptor, so the folder that was checked is the one that is used.
    const int fd = ::open(kLockFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info
    { };
    // 022 selects the write bits of group and others: mode 0755 passes, 0775 is refused.
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(
            std::string(kLockFolder) + " is not a folder of this user that only it can write");
    }
    return fd;
}

// The lock descriptor, or -1 when another process holds the lease and `wait` is false.
int lock(int folder, const std::string& name, bool wait)
{
    // The file stays after the lease ends. Deleting it would let two processes lock different
    // files under the same name. O_CLOEXEC keeps a program started by the holder from inheriting
    // the descriptor and prolonging the lease.
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("open lock " + name + ": " + std::strerror(errno));
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return fd;
    // close() may change errno, so the cause is saved first.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return -1;
    throw std::runtime_error("flock " + name + ": " + std::strerror(error));
}

bool isTaken(const std::string& address, int type, uint16_t port)
{
    sockaddr_storage endpoint {};
    socklen_t length = sizeof(sockaddr_in);
    auto& v4 = reinterpret_cast<sockaddr_in&>(endpoint);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(endpoint);
    if (::inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
    } else if (::inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    } else {
        return false;
    }
    const int fd = ::socket(endpoint.ss_family, type | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Only EADDRINUSE counts as taken. Both ports are below 1024, so an unprivileged bind can fail
    // with EACCES, which says nothing about another socket.
    const bool taken
        = ::bind(fd, reinterpret_cast<const sockaddr*>(&endpoint), length) != 0 && errno == EADDRINUSE;
    ::close(fd);
    return taken;
}

} // namespace

bool LoopbackAddress::devicePortsTaken(const std::string& address)
{
    return isTaken(address, SOCK_DGRAM, kSnmpPort) || isTaken(address, SOCK_STREAM, kHttpPort);
}

LoopbackAddress LoopbackAddress::leaseIPv4()
{
    const int folder = openLockFolder();
    constexpr int count = kLastHost - kFirstHost + 1;
    // Different process ids spread the starting points over the 253 hosts. Process 1000 starts at
    // 241, which is host 243, and after host 254 the search wraps to host 2.
    const int start = static_cast<int>(::getpid() % count);
    for (int i = 0; i < count; ++i) {
        const std::string address = "127.0.0." + std::to_string(kFirstHost + (start + i) % count);
        const int fd = lock(folder, address + ".lock", false);
        if (fd < 0)
            continue;
        // The probe runs with the lock held, so that a simulated device of another lease holder is
        // not what it finds. Closing the descriptor gives the address back before the search goes
        // on.
        if (devicePortsTaken(address)) {
            ::close(fd);
            continue;
        }
        ::close(folder);
        return LoopbackAddress(address, fd);
    }
    ::close(folder);
    throw std::runtime_error("every loopback address from 127.0.0.2 to 127.0.0.254 is leased");
}

LoopbackAddress LoopbackAddress::lease(const std::string& address)
{
    constexpr std::string_view prefix = "127.0.0.";
    // The minimum keeps substr() from throwing when the address is shorter than the prefix; the
    // checks below then reject it.
    const std::string_view digits
        = std::string_view(address).substr(std::min(address.size(), prefix.size()));
    int host = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), host);
    if (!address.starts_with(prefix) || error != std::errc() || end != digits.data() + digits.size()
        || host < kFirstHost || host > kLastHost || std::to_string(host) != digits)
        throw std::invalid_argument("not a loopback address from 127.0.0.2 to 127.0.0.254: " + address);
    const int folder = openLockFolder();
    const int fd = lock(folder, address + ".lock", false);
    ::close(folder);
    if (fd < 0)
        throw std::runtime_error(address + " is in use by another test or simulated device");
    return LoopbackAddress(address, fd);
}

LoopbackAddress LoopbackAddress::leaseIPv6()
{
    const int folder = openLockFolder();
    // A waiting lock cannot end in EWOULDBLOCK, so the result is a valid descriptor and needs no
    // test for -1.
    const int fd = lock(folder, "ipv6-loopback.lock", true);
    ::close(folder);
    return LoopbackAddress("::1", fd);
}

LoopbackAddress::LoopbackAddress(std::string text, int lockFd) : m_text(std::move(text)), m_lockFd(lockFd)
{ }

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
LoopbackAddress::LoopbackAddress(LoopbackAddress&& other) noexcept
    : m_text(std::move(other.m_text)), m_lockFd(std::exchange(other.m_lockFd, -1))
{ }

LoopbackAddress& LoopbackAddress::operator=(LoopbackAddress&& other) noexcept
{
    // Without this test, assigning an object to itself would release its own lease.
    if (this != &other) {
        release();
        m_text = std::move(other.m_text);
        m_lockFd = std::exchange(other.m_lockFd, -1);
    }
    return *this;
}

LoopbackAddress::~LoopbackAddress()
{
    release();
}

void LoopbackAddress::release()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

} // namespace nexolt::testsupport
