#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <time.h>

#include "KorvaneFramework/Cmn/ISClock.h"

namespace nexolt::testsupport {

// A fast clock on which only waiting is sped up. Time runs `speedUp` times faster than real time while the
// thread that made the clock is blocked (in a sleep, a poll, a wait for a peer), and at real speed while it
// runs or waits for a processor. A budget checked on it therefore holds on a slow or busy machine as on a
// fast one: what the thread spends working, or queued behind other work, adds its real duration to the
// clock, not `speedUp` times it. (The machine's own accounting of the thread tells the two apart.)
//
// Waits of other threads (a simulated device's pauses) go by the same clock; while the thread it follows
// waits for a processor, they may see the clock ahead of it by that wait, never behind.
class WaitScaledClock final : public KorvaneFramework::Common::ISClock
{
public:
    // Follows the calling thread, which must outlive the clock.
    explicit WaitScaledClock(double speedUp);
    ~WaitScaledClock() override;
    WaitScaledClock(const WaitScaledClock&) = delete;
    WaitScaledClock& operator=(const WaitScaledClock&) = delete;

    std::chrono::milliseconds now() const override;
    // Blocks until the clock has advanced by duration: duration / speedUp of real time while the followed
    // thread waits, longer while it works.
    void sleepFor(std::chrono::milliseconds duration) override;
    std::chrono::milliseconds realTimeUntil(std::chrono::milliseconds deadline) const override;

private:
    using RealClock = std::chrono::steady_clock;

    // Processor time and time queued for a processor of the followed thread.
    std::optional<std::chrono::nanoseconds> busyTime() const;

    double m_speedUp;
    std::thread::id m_followed;
    clockid_t m_processorClock {};
    int m_schedulerStatistics = -1;
    RealClock::time_point m_realStart;
    std::chrono::nanoseconds m_busyStart {};
    std::chrono::milliseconds m_start {};
    // The latest time read, each view kept from going back.
    mutable std::atomic<int64_t> m_followedLatest {0};
    mutable std::atomic<int64_t> m_othersLatest {0};
};

} // namespace nexolt::testsupport
