#pragma once

#include <string>

namespace nexolt::testsupport {

// An exclusive lease of one loopback address for a simulated device, so that test processes running in
// parallel never serve the same ports. Leases are flock()s on files in /tmp/nexolt-tests/; the kernel drops
// them when the holder dies, so a crashed test never blocks an address.
class LoopbackAddress
{
public:
    // One of 127.0.0.2 .. 127.0.0.254, starting the search at a place chosen by the process id and passing
    // over addresses where a program outside the harness serves UDP 161 or TCP 80. Does not block; throws
    // std::runtime_error when every address is taken or the lock folder is unsafe.
    static LoopbackAddress leaseIPv4();
    // "::1", of which there is only one: blocks until no other holder is left.
    static LoopbackAddress leaseIPv6();
    // This address, one of 127.0.0.2 .. 127.0.0.254. Does not block; throws std::invalid_argument for
    // another address and std::runtime_error when it is taken.
    static LoopbackAddress lease(const std::string& address);

    // Whether some socket is bound to UDP 161 or TCP 80 of the address. Asked by the holder of its lease,
    // it tells of a program outside the harness.
    static bool devicePortsTaken(const std::string& address);

    LoopbackAddress(LoopbackAddress&& other) noexcept;
    LoopbackAddress& operator=(LoopbackAddress&& other) noexcept;
    ~LoopbackAddress();

    // "127.0.0.N" or "::1".
    const std::string& text() const { return m_text; }
    bool isIPv6() const { return m_text.find(':') != std::string::npos; }

private:
    LoopbackAddress(std::string text, int lockFd);
    void release();

    std::string m_text;
    int m_lockFd = -1;
};

} // namespace nexolt::testsupport
