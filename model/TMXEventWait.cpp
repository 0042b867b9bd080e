#include "model/TMXEventWait.h"

#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

using KorvaneFramework::Common::ISClock;

namespace {

using RealClock = std::chrono::steady_clock;

// How far the installed clock runs per real millisecond, measured over the last stretch of real time;
// nothing until enough real time has passed to tell. The measure starts afresh often, so a clock replaced
// by another at the same address is soon measured right.
std::optional<double> clockPace()
{
    static std::mutex mutex;
    static const ISClock* measured = nullptr;
    static RealClock::time_point realStart;
    static std::chrono::milliseconds clockStart {0};
    static std::optional<double> pace;
    constexpr std::chrono::milliseconds kShortestMeasure {10};
    constexpr std::chrono::milliseconds kLongestMeasure {200};

    std::lock_guard lock(mutex);
    const ISClock& clock = ISClock::instance();
    const RealClock::time_point realNow = RealClock::now();
    const std::chrono::milliseconds clockNow = clock.now();
    if (&clock != measured) {
        measured = &clock;
        realStart = realNow;
        clockStart = clockNow;
        pace.reset();
        return pace;
    }
    const std::chrono::duration<double, std::milli> real = realNow - realStart;
    if (real < kShortestMeasure)
        return pace;
    const double measuredPace = (clockNow - clockStart).count() / real.count();
    // No clock runs slower than real time: a lower figure measured another clock.
    pace = measuredPace >= 0.5 ? std::optional(measuredPace) : std::nullopt;
    if (real > kLongestMeasure || !pace) {
        realStart = realNow;
        clockStart = clockNow;
    }
    return pace;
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
