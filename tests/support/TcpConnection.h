#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/DeviceFault.h"

namespace nexolt::testsupport {

// One connection accepted by a TcpService, handed to the service's handler on a thread of its own. Reads
// and writes block at most their time-out and end early when the peer closes or the service stops.
class TcpConnection
{
public:
    // Called with every chunk the connection receives (the service keeps its record this way).
    using Recorder = std::function<void(std::string_view)>;

    TcpConnection(int socket, int stopFd, Recorder recorder);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Some bytes (at most `max`) once they arrive; empty when the peer closed, the service stopped or
    // `timeout` passed.
    std::string read(size_t max = 65536, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Everything up to and including `delimiter`; nothing when it has not arrived in time (the bytes that
    // did arrive stay for the next read).
    std::optional<std::string> readUntil(
        std::string_view delimiter, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Sends every byte; false when the peer is gone or the service stops.
    bool write(std::string_view bytes);
    // Waits a stretch of the clock seam; false as soon as the peer hangs up or the service stops.
    bool pause(std::chrono::milliseconds duration);
    // write and pause, for answering through a DeviceFault.
    FaultChannel channel();
    // Ends the connection; the peer reads its end.
    void close();

private:
    // Appends what arrives within `timeout` to the pending bytes; false when nothing can arrive any more.
    bool receive(std::chrono::milliseconds timeout);
    bool wait(short events, std::chrono::milliseconds timeout) const;

    int m_socket;
    int m_stopFd;
    Recorder m_recorder;
    std::string m_pending;
};

} // namespace nexolt::testsupport
