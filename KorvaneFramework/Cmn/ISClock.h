#pragma once

#include <chrono>

namespace KorvaneFramework::Common {

// The one source of monotonic time and of waits for the whole program. Every wait on a device or a peer that
// lasts seconds goes through it, so tests can install a clock that runs faster than real time.
class ISClock
{
public:
    virtual ~ISClock() = default;

    // Milliseconds on a monotonic time line; never goes back.
    virtual std::chrono::milliseconds now() const = 0;
    // Blocks the calling thread for the duration (by this clock's measure).
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
    // The real time, rounded up to whole milliseconds, in which this clock reaches deadline at its fastest;
    // 0 once it has. A wait on a descriptor blocks at most this long before it looks at the clock again, so
    // it never sleeps past its deadline by more than the rounding.
    virtual std::chrono::milliseconds realTimeUntil(std::chrono::milliseconds deadline) const;

    // The installed clock: the system's monotonic clock unless a test installed another.
    static ISClock& instance();
    // Installs a clock for the whole process; nullptr restores the system clock. Call it only while no other
    // thread is waiting.
    static void install(ISClock* clock);
};

} // namespace KorvaneFramework::Common
