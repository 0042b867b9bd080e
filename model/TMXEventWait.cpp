#include "model/TMXEventWait.h"

#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

using KorvaneFramework::Common::ISClock;

namespace {

using RealClock = std::chrono::steady_clock;

// How far the installed clock runs per real millisecond, measured since it was first seen here; nothing
// until enough real time has passed to tell.
std::optional<double> clockPace()
{
    static std::mutex mutex;
    static const ISClock* measured = nullptr;
    static RealClock::time_point realStart;
    static std::chrono::milliseconds clockStart{0};
    constexpr std::chrono::milliseconds kMeasuringTime{10};

    std::lock_guard lock(mutex);
    const ISClock& clock = ISClock::instance();
    if (&clock != measured) {
        measured = &clock;
        realStart = RealClock::now();
        clockStart = clock.now();
        return std::nullopt;
    }
    const std::chrono::duration<double, std::milli> real = RealClock::now() - realStart;
    if (real < kMeasuringTime)
        return std::nullopt;
    return std::max(1e-3, (clock.now() - clockStart).count() / real.count());
}

} // namespace

int TMXEventWait::sliceUntil(std::chrono::milliseconds deadline)
{
    const std::chrono::milliseconds remaining = deadline - now();
    if (remaining.count() <= 0)
        return 0;
    // Until the pace is known, short slices keep a fast clock's bound from being overrun.
    const std::optional<double> pace = clockPace();
    const double real = pace ? std::ceil(remaining.count() / *pace) : 1.0;
    return static_cast<int>(std::clamp(real, 1.0, double(kLongestSlice.count())));
}

std::chrono::milliseconds TMXEventWait::now()
{
    return ISClock::instance().now();
}
