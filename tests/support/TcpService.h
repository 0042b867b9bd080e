#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TcpConnection.h"

namespace nexolt::testsupport {

// A TCP service of the simulated device: accepts connections on one address and port in a thread of its own
// and runs the handler for each connection on a further thread; the connection closes when the handler
// returns. Everything each connection received is recorded.
class TcpService
{
public:
    using Handler = std::function<void(TcpConnection&)>;

    // Listens on `port` of `address` ("127.0.0.N" or "::1"; port 0 takes a free one) and returns once it
    // listens. Throws std::runtime_error when the port cannot be bound.
    TcpService(const std::string& address, uint16_t port, Handler handler);
    // Stops, as stop() does.
    ~TcpService();
    TcpService(const TcpService&) = delete;
    TcpService& operator=(const TcpService&) = delete;

    // Stops accepting, wakes every handler blocked on its connection and waits for all of them to return.
    void stop();

    uint16_t port() const { return m_port; }
    // What each connection received, in the order they were accepted. Thread-safe.
    std::vector<std::string> received() const;
    // Blocks until at least `count` connections were accepted and every handler has returned (true), or
    // until `timeout` has passed (false). A peer that closed its connection is then fully recorded.
    bool waitForConnections(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Session
    {
        std::thread thread;
        bool done = false;
    };

    void acceptLoop();
    void reapFinishedSessions();

    Handler m_handler;
    int m_listenFd = -1;
    int m_stopFd = -1;
    uint16_t m_port = 0;
    std::thread m_acceptor;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    size_t m_running = 0;
    std::vector<std::string> m_received;
    std::list<Session> m_sessions;
};

} // namespace nexolt::testsupport
