#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"

#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using KorvaneFramework::Common::ISClock;
using namespace nexolt::testsupport;
using namespace std::chrono_literals;

// At real speed these waits take hours; the test's time-out catches a clock that does not speed them up.
TEST(ScaledClock, LongWaitsElapseFullyInAFractionOfTheTime)
{
    ScaledClock clock(100000);
    const ScopedClock installed(clock);
    ASSERT_EQ(&ISClock::instance(), &clock);

    const std::chrono::milliseconds before = ISClock::instance().now();
    ISClock::instance().sleepFor(2h);

    EXPECT_GE(ISClock::instance().now() - before, 2h);
}

TEST(ScaledClock, WaitsOnSeveralThreadsEndInTheOrderOfTheirDeadlines)
{
    // Deadlines half a second apart, so that a thread started late on a loaded machine keeps its place.
    ScaledClock clock(120);
    std::mutex mutex;
    std::vector<int> woken;
    std::vector<std::thread> threads;
    for (const int minutes : {3, 1, 2}) {
        threads.emplace_back([&, minutes] {
            clock.sleepFor(std::chrono::minutes(minutes));
            std::lock_guard lock(mutex);
            woken.push_back(minutes);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(woken, (std::vector<int> {1, 2, 3}));
}

TEST(ScaledClock, GuardRestoresTheSystemClock)
{
    ScaledClock clock(10);
    {
        const ScopedClock installed(clock);
    }
    EXPECT_NE(&ISClock::instance(), &clock);
    EXPECT_THROW(ScaledClock(0.5), std::invalid_argument);
}
