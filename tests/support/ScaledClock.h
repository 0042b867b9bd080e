#pragma once

#include <chrono>

#include "KorvaneFramework/Cmn/ISClock.h"

namespace nexolt::testsupport {

// A clock for tests on which time runs `speedUp` times faster than real time: a wait of 3 s by this clock
// takes 3 s / speedUp of real time, while now() advances the full 3 s. Every thread sees the same time line,
// so waits end in the order they would in real time. Real work is sped up as well, so a time-out measured
// by this clock needs room for it.
class ScaledClock final : public KorvaneFramework::Common::ISClock
{
public:
    explicit ScaledClock(double speedUp);

    std::chrono::milliseconds now() const override;
    // Blocks the calling thread for duration / speedUp of real time.
    void sleepFor(std::chrono::milliseconds duration) override;
    std::chrono::milliseconds realTimeUntil(std::chrono::milliseconds deadline) const override;

private:
    using RealClock = std::chrono::steady_clock;

    double m_speedUp;
    RealClock::time_point m_realStart;
    std::chrono::milliseconds m_start;
};

} // namespace nexolt::testsupport
