// The test scheduler's "socket" backend: sends a job to host:port of its device URI (port 9100 when the URI
// names none), as a printer on a raw TCP port receives it, so end-to-end tests reach the simulated device.
// It keeps the scheduler's backend conventions: no arguments lists devices, otherwise
// "job user title copies options [file]", messages on stderr, the result as a backend exit code.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <cups/backend.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::string_view kScheme = "socket://";
constexpr const char* kDefaultPort = "9100";
// After the job, the printer gets this long to close its end (it may still be reading).
constexpr int kDrainTimeoutMs = 10000;

struct Target
{
    std::string host;
    std::string port = kDefaultPort;
};

// Host and port of "socket://host[:port][/...]", IPv6 literals in brackets; false when malformed.
bool parseUri(std::string_view uri, Target& target)
{
    if (!uri.starts_with(kScheme))
        return false;
    std::string_view authority = uri.substr(kScheme.size());
    authority = authority.substr(0, authority.find_first_of("/?"));
    std::string_view port;
    if (authority.starts_with("[")) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        target.host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(":"))
            return false;
        port = rest.empty() ? std::string_view() : rest.substr(1);
    } else {
        const size_t colon = authority.rfind(':');
        target.host = std::string(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    }
    if (!port.empty())
        target.port = std::string(port);
    return !target.host.empty() && target.port.find_first_not_of("0123456789") == std::string::npos;
}

int connectTo(const Target& target)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (const int error = ::getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &addresses)) {
        std::fprintf(
            stderr, "ERROR: Unable to look up %s: %s\n", target.host.c_str(), ::gai_strerror(error));
        return -1;
    }
    int fd = -1;
    for (const addrinfo* address = addresses; address && fd < 0; address = address->ai_next) {
        fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd >= 0 && ::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
            std::fprintf(stderr, "DEBUG: connect: %s\n", std::strerror(errno));
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(addresses);
    return fd;
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t count = ::send(fd, data, size, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// Copies the job once; false when the printer went away.
bool copyJob(int input, int printer, size_t& total)
{
    std::array<char, 65536> buffer {};
    for (;;) {
        const ssize_t count = ::read(input, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            std::fprintf(stderr, "ERROR: Unable to read the print data: %s\n", std::strerror(errno));
            return false;
        }
        if (count == 0)
            return true;
        if (!sendAll(printer, buffer.data(), static_cast<size_t>(count))) {
            std::fprintf(stderr, "ERROR: The printer closed the connection: %s\n", std::strerror(errno));
            return false;
        }
        total += static_cast<size_t>(count);
    }
}

// Waits until the printer has closed its end, reading and dropping anything it sends back.
void drain(int printer)
{
    std::array<char, 4096> buffer {};
    pollfd entry {printer, POLLIN, 0};
    while (::poll(&entry, 1, kDrainTimeoutMs) > 0 && ::recv(printer, buffer.data(), buffer.size(), 0) > 0) {
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 1) {
        std::puts("network socket \"Unknown\" \"Raw TCP socket\"");
        return CUPS_BACKEND_OK;
    }
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return CUPS_BACKEND_FAILED;
    }
    const char* uri = std::getenv("DEVICE_URI");
    Target target;
    if (!parseUri(uri ? uri : argv[0], target)) {
        std::fprintf(stderr, "ERROR: Bad device URI.\n");
        return CUPS_BACKEND_STOP;
    }
    const int copies = argc == 7 ? std::max(1, std::atoi(argv[4])) : 1;
    const int input = argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (input < 0) {
        std::fprintf(stderr, "ERROR: Unable to open the print file: %s\n", std::strerror(errno));
        return CUPS_BACKEND_FAILED;
    }
    std::fputs("STATE: +connecting-to-device\nINFO: Connecting to printer.\n", stderr);
    const int printer = connectTo(target);
    if (printer < 0) {
        std::fprintf(
            stderr, "ERROR: Unable to connect to %s port %s.\n", target.host.c_str(), target.port.c_str());
        return CUPS_BACKEND_FAILED;
    }
    std::fputs("STATE: -connecting-to-device\nINFO: Sending data to printer.\n", stderr);
    size_t total = 0;
    bool sent = true;
    for (int copy = 0; copy < copies && sent; ++copy) {
        sent = copyJob(input, printer, total);
        if (copy + 1 < copies)
            ::lseek(input, 0, SEEK_SET);
    }
    if (sent) {
        ::shutdown(printer, SHUT_WR);
        drain(printer);
        std::fprintf(stderr, "DEBUG: Sent %zu bytes.\nINFO: Ready to print.\n", total);
    }
    ::close(printer);
    return sent ? CUPS_BACKEND_OK : CUPS_BACKEND_FAILED;
}
