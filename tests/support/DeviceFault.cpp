/*
 * Plays one answer through a chosen fault, using two callbacks that write bytes and wait, so the
 * same switch serves different kinds of connection. The fault and the callbacks' results together
 * decide whether the caller keeps the connection. The pause helper is what a service working on a
 * socket can put behind the wait callback.
 */
#include "tests/support/DeviceFault.h"

#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <poll.h>

namespace nexolt::testsupport {
namespace {

// A pause sleeps on the clock seam in steps this long, looking for a hang-up between them.
constexpr std::chrono::milliseconds kPauseStep {20};

} // namespace

std::string DeviceFault::name() const
{
    switch (kind) {
    case Kind::None:
        return "none";
    case Kind::Silent:
        return "silent";
    case Kind::Slow:
        return "slow";
    case Kind::Garbage:
        return "garbage";
    case Kind::MidReplyClose:
        return "mid-reply close";
    case Kind::Drip:
        return "drip";
    }
    return "?";
}

bool sendWithFault(const FaultChannel& channel, std::string_view answer, const DeviceFault& fault)
{
    switch (fault.kind) {
    case DeviceFault::Kind::None:
        return channel.write(answer);
    case DeviceFault::Kind::Silent:
        return true;
    case DeviceFault::Kind::Slow:
        return channel.pause(fault.pause) && channel.write(answer);
    case DeviceFault::Kind::Garbage:
        return channel.write(fault.bytes);
    case DeviceFault::Kind::MidReplyClose:
        // Half is rounded down, so an answer of 5 bytes sends 2; a keep beyond the answer's length
        // sends the whole of it. The write's result does not matter, as the connection ends either
        // way.
        channel.write(answer.substr(0, fault.keep.value_or(answer.size() / 2)));
        return false;
    case DeviceFault::Kind::Drip:
        for (size_t i = 0; i < answer.size(); ++i) {
            if (!channel.pause(fault.pause) || !channel.write(answer.substr(i, 1)))
                return false;
        }
        return true;
    }
    return false;
}

bool pauseWhileConnected(int socket, int stopFd, std::chrono::milliseconds duration)
{
    KorvaneFramework::Common::ISClock& clock = KorvaneFramework::Common::ISClock::instance();
    const std::chrono::milliseconds end = clock.now() + duration;
    for (std::chrono::milliseconds now = clock.now(); now < end; now = clock.now()) {
        // Only a hang-up counts: bytes the peer sends meanwhile stay for the service to read.
        std::array<pollfd, 2> entries {pollfd {socket, POLLRDHUP, 0}, pollfd {stopFd, POLLIN, 0}};
        // A timeout of 0 just looks. The waiting is left to the clock, or real time would hold up
        // a test with a fast clock.
        const int ready = ::poll(entries.data(), entries.size(), 0);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (entries[0].revents != 0 || entries[1].revents != 0))
            return false;
        // The last step is cut to what remains: 50 ms become steps of 20, 20 and 10.
        clock.sleepFor(std::min(end - now, kPauseStep));
    }
    return true;
}

} // namespace nexolt::testsupport
