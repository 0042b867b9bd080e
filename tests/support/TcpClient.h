#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nexolt::testsupport {

// A plain TCP client for checking the simulated device's services byte by byte.
class TcpClient
{
public:
    // Connects, sends `request`, ends its sending side and collects everything the peer sends until it
    // closes. Blocks at most `timeout`; nothing when the connection fails or the peer does not close in
    // time.
    static std::optional<std::string> exchange(const std::string& address, uint16_t port,
        std::string_view request, std::chrono::milliseconds timeout = std::chrono::seconds(5));
};

} // namespace nexolt::testsupport
