#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nexolt::testsupport {

// A way a service of the simulated device misbehaves when it answers, set per port while it runs. Pauses
// go by the clock seam (ISClock), so a test with a fast clock sees a slow or dripping device as such, and
// end early when the peer hangs up or the service stops.
struct DeviceFault
{
    enum class Kind {
        None,
        // The request is taken and nothing answers; the connection stays open.
        Silent,
        // The whole answer, after a pause.
        Slow,
        // Bytes of no protocol in place of the answer; a TCP service keeps the connection open, the web
        // server closes it.
        Garbage,
        // Part of the answer, then the connection closes.
        MidReplyClose,
        // The answer one byte at a time, a pause before each.
        Drip,
    };

    Kind kind = Kind::None;
    std::chrono::milliseconds pause {0};
    std::string bytes;
    // Of MidReplyClose: how many bytes go out; nothing: half the answer.
    std::optional<size_t> keep;

    static DeviceFault none() { return {}; }
    static DeviceFault silent() { return of(Kind::Silent); }
    static DeviceFault slow(std::chrono::milliseconds pause) { return of(Kind::Slow, pause); }
    static DeviceFault garbage(std::string bytes = kGarbage)
    {
        return of(Kind::Garbage, {}, std::move(bytes));
    }
    static DeviceFault midReplyClose(std::optional<size_t> keep = std::nullopt)
    {
        return of(Kind::MidReplyClose, {}, {}, keep);
    }
    static DeviceFault drip(std::chrono::milliseconds perByte) { return of(Kind::Drip, perByte); }

    // "silent", "slow", "garbage", "mid-reply close", "drip" or "none".
    std::string name() const;

    // Garbage that no answer of the device's protocols starts with.
    static constexpr const char* kGarbage = "GARBAGE!\xDE\xAD\xBE\xEF GARBAGE!\xDE\xAD\xBE\xEF?!";

private:
    static DeviceFault of(Kind kind, std::chrono::milliseconds pause = {}, std::string bytes = {},
        std::optional<size_t> keep = std::nullopt)
    {
        DeviceFault fault;
        fault.kind = kind;
        fault.pause = pause;
        fault.bytes = std::move(bytes);
        fault.keep = keep;
        return fault;
    }
};

// What a service needs of its connection to answer through a fault: send bytes (false once the peer is
// gone), and wait for a stretch of the clock seam while the connection lasts (false when it ended).
struct FaultChannel
{
    std::function<bool(std::string_view)> write;
    std::function<bool(std::chrono::milliseconds)> pause;
};

// Sends the answer as the fault says. False when the connection is to end now: the fault closes it or the
// peer is gone.
bool sendWithFault(const FaultChannel& channel, std::string_view answer, const DeviceFault& fault);

// Waits the stretch of the clock seam in short steps; false as soon as the peer hung up or stopFd became
// readable.
bool pauseWhileConnected(int socket, int stopFd, std::chrono::milliseconds duration);

} // namespace nexolt::testsupport
