/*
 * Checks that the global clock accessor hands out a monotonic system clock by default, and an
 * installed clock until null is installed.
 */
#include "KorvaneFramework/Cmn/ISClock.h"

#include <gtest/gtest.h>

using KorvaneFramework::Common::ISClock;
using namespace std::chrono_literals;

namespace {

class StepClock final : public ISClock
{
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void sleepFor(std::chrono::milliseconds duration) override { m_now += duration; }

private:
    std::chrono::milliseconds m_now{0};
};

} // namespace

TEST(ISClock, SystemClockIsMonotonic)
{
    const auto before = ISClock::instance().now();
    ISClock::instance().sleepFor(2ms);
    EXPECT_GE(ISClock::instance().now() - before, 2ms);
}

TEST(ISClock, InstalledClockReplacesTheSystemClockUntilRemoved)
{
    StepClock step;
    ISClock::install(&step);
    // The thirty seconds pass on the counter, without waiting.
    ISClock::instance().sleepFor(30s);
    EXPECT_EQ(ISClock::instance().now(), 30s);
    // The clock lives on this stack frame, so it must be uninstalled before returning.
    ISClock::install(nullptr);
    EXPECT_NE(&ISClock::instance(), &step);
}
