#pragma once

namespace KorvaneFramework::NetSDK {

// Start-up guard of the socket library. POSIX sockets need no start-up, so it does nothing here; it stays
// so that code written for platforms that do need one reads the same.
class SAutoSocketSystem
{
public:
    SAutoSocketSystem() = default;
    ~SAutoSocketSystem() = default;

    static bool SocketSystemInitialize() { return true; }
    static bool SocketSystemFinalize() { return true; }
};

} // namespace KorvaneFramework::NetSDK
