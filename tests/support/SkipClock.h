#pragma once

#include <atomic>
#include <chrono>

#include "KorvaneFramework/Cmn/ISClock.h"

namespace nexolt::testsupport {

// A clock that runs at real speed, except that a sleep on it passes at once: it returns without waiting and
// moves the clock on by its length, for every thread. For tests of operations that pause for fixed times
// (a device's settle or deletion pauses) and otherwise wait for a device that answers: the pauses cost
// nothing, and each wait for an answer keeps its whole budget in real time, however busy the machine is.
// Not for a device that paces its answers on the clock, nor for a sleep while another thread waits on the
// clock: the sleep would cut that wait short.
class SkipClock final : public KorvaneFramework::Common::ISClock
{
public:
    std::chrono::milliseconds now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;

private:
    std::atomic<int64_t> m_skipped {0};
};

} // namespace nexolt::testsupport
