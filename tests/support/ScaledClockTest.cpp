#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SkipClock.h"
#include "tests/support/WaitScaledClock.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using KorvaneFramework::Common::ISClock;
using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

const std::vector<std::pair<const char*, std::function<std::unique_ptr<ISClock>(double)>>> kClocks = {
    {"scaled", [](double speedUp) { return std::make_unique<ScaledClock>(speedUp); }},
    {"wait-scaled", [](double speedUp) { return std::make_unique<WaitScaledClock>(speedUp); }},
};

} // namespace

// At real speed these waits take hours; the test's time-out catches a clock that does not speed them up.
TEST(ScaledClock, LongWaitsElapseFullyInAFractionOfTheTime)
{
    for (const auto& [name, make] : kClocks) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ISClock> clock = make(100000);
        const ScopedClock installed(*clock);
        ASSERT_EQ(&ISClock::instance(), clock.get());

        const milliseconds before = ISClock::instance().now();
        ISClock::instance().sleepFor(2h);

        EXPECT_GE(ISClock::instance().now() - before, 2h);
    }
}

// Each waits until a point of the one time line, however late its thread started to wait.
TEST(ScaledClock, WaitsOnSeveralThreadsEndNoEarlierThanTheirDeadlines)
{
    for (const auto& [name, make] : kClocks) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ISClock> clock = make(1000);
        const milliseconds start = clock->now();
        std::mutex mutex;
        std::vector<std::pair<milliseconds, milliseconds>> woken; // deadline, time woken
        std::vector<std::thread> threads;
        for (const milliseconds deadline : {start + 3min, start + 1min, start + 2min}) {
            threads.emplace_back([&, deadline] {
                clock->sleepFor(deadline - clock->now());
                const milliseconds now = clock->now();
                std::lock_guard lock(mutex);
                woken.emplace_back(deadline, now);
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        ASSERT_EQ(woken.size(), 3u);
        for (const auto& [deadline, at] : woken)
            EXPECT_GE(at, deadline);
    }
}

TEST(ScaledClock, AWaitOnADescriptorIsToldTheRealTimeItMayBlockAtMost)
{
    for (const auto& [name, make] : kClocks) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ISClock> clock = make(100);
        const milliseconds now = clock->now();
        EXPECT_LE(clock->realTimeUntil(now + 1000ms), 10ms);
        EXPECT_GT(clock->realTimeUntil(now + 1h), 0ms);
        EXPECT_EQ(clock->realTimeUntil(now - 1ms), 0ms);
    }
}

// The thread's own work is what a busy machine lengthens; on this clock it counts at real speed. Speeded up
// 1000 times, the stretch below would show as minutes on a plain scaled clock.
TEST(WaitScaledClock, WorkOfTheThreadItFollowsCountsAtRealSpeed)
{
    WaitScaledClock clock(1000);
    const auto realStart = std::chrono::steady_clock::now();
    const milliseconds start = clock.now();
    volatile uint64_t sum = 0;
    while (std::chrono::steady_clock::now() - realStart < 200ms)
        sum = sum + 1;
    const auto real = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - realStart);

    // Room for a quarter of the stretch spent off the processor (a page fault, a stolen virtual processor).
    EXPECT_LT(clock.now() - start, real * 1000 / 4);
}

// A device's thread pauses on the clock while the followed thread waits for it.
TEST(WaitScaledClock, OtherThreadsWaitOnItWhileTheFollowedOneWaits)
{
    WaitScaledClock clock(100000);
    const milliseconds start = clock.now();
    milliseconds woken {0};
    std::thread device([&] {
        clock.sleepFor(1h);
        woken = clock.now();
    });
    device.join();
    EXPECT_GE(woken - start, 1h);
    EXPECT_GE(clock.now() - start, 1h);
}

// At real speed the sleep takes hours; the test's time-out catches a clock that does not skip it.
TEST(SkipClock, ASleepPassesAtOnceAndForEveryThread)
{
    SkipClock clock;
    const milliseconds start = clock.now();
    std::thread([&clock] { clock.sleepFor(2h); }).join();
    EXPECT_GE(clock.now() - start, 2h);
    const milliseconds now = clock.now();
    EXPECT_LE(clock.realTimeUntil(now + 1s), 1s);
    EXPECT_EQ(clock.realTimeUntil(now - 1ms), 0ms);
}

TEST(ScaledClock, GuardRestoresTheSystemClock)
{
    ScaledClock clock(10);
    {
        const ScopedClock installed(clock);
    }
    EXPECT_NE(&ISClock::instance(), &clock);
    EXPECT_THROW(ScaledClock(0.5), std::invalid_argument);
    EXPECT_THROW(WaitScaledClock(0.5), std::invalid_argument);
}
