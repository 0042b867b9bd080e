/*
 * Checks a buffer sized at run time, a buffer sized at compile time, and a stopwatch and sleep
 * helper that read time through a replaceable global clock. The Timing fixture installs a
 * hand-driven clock for its tests, so elapsed times come out exact and no real time passes. The
 * final sleep test runs without the fixture and therefore waits on the system clock.
 */
#include "KorvaneFramework/Cmn/Elapser.h"
#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SStaticBuffer.h"
#include "KorvaneFramework/Cmn/SleepMilliseconds.h"

#include <gtest/gtest.h>

using namespace KorvaneFramework::Common;
using namespace std::chrono_literals;

namespace {

// A clock that moves only when told to or when someone sleeps on it.
class StepClock final : public ISClock
{
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void sleepFor(std::chrono::milliseconds duration) override { m_now += duration; }
    void advance(std::chrono::milliseconds duration) { m_now += duration; }

private:
    std::chrono::milliseconds m_now {1000};
};

class Timing : public testing::Test
{
protected:
    void SetUp() override { ISClock::install(&m_clock); }
    // The installed clock is a member of this fixture, so it has to be taken out before the
    // fixture dies.
    void TearDown() override { ISClock::install(nullptr); }
    StepClock m_clock;
};

} // namespace

TEST(SDynamicBuffer, ZeroedElementsOwnedByValue)
{
    SDynamicBuffer<unsigned char> empty;
    EXPECT_EQ(empty.getPtr(0), nullptr);
    EXPECT_EQ(empty.getConstVoidPtr(0), nullptr);

    SDynamicBuffer<unsigned char> three(3);
    ASSERT_NE(three.getPtr(0), nullptr);
    EXPECT_EQ(three.getPtr(0)[0] | three.getPtr(0)[1] | three.getPtr(0)[2], 0);
    // Index 3 equals the size and already counts as out of range: null, not a one-past-the-end
    // pointer.
    EXPECT_EQ(three.getPtr(3), nullptr);
    EXPECT_EQ(three.getVoidPtr(1), three.getPtr(1));

    SDynamicBuffer<unsigned char> copy(three);
    // Both sides are written, at different indexes, so shared storage would show in one of the two
    // checks.
    copy[0] = 7;
    three[1] = 9;
    EXPECT_EQ(three[0], 0);
    EXPECT_EQ(copy[1], 0);

    ASSERT_TRUE(copy.resize(5));
    EXPECT_EQ(copy[0], 7);
    EXPECT_EQ(copy[4], 0);

    SDynamicBuffer<char> text(4, 'x');
    EXPECT_EQ(std::string(text.getConstPtr(0), 4), "xxxx");
    SDynamicBuffer<unsigned short> words(2);
    EXPECT_EQ(words[1], 0);
}

TEST(SStaticBuffer, InitRefusesLongSourcesAndZeroFillsShortOnes)
{
    SStaticBuffer<unsigned char, 4> address;
    const unsigned char old[] = {10, 0, 0, 1};
    ASSERT_TRUE(address.init(old, 4));
    const unsigned char tooLong[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(address.init(tooLong, 5));
    EXPECT_EQ(address[0], 10);
    EXPECT_EQ(address[3], 1);
    const unsigned char shorter[] = {7, 8};
    EXPECT_TRUE(address.init(shorter, 2));
    EXPECT_EQ(std::vector<unsigned char>(address.getPtr(), address.getPtr() + 4),
        (std::vector<unsigned char> {7, 8, 0, 0}));
    EXPECT_EQ((SStaticBuffer<unsigned char, 16>::size()), 16u);
}

TEST_F(Timing, ElapserMeasuresOnTheClockSeam)
{
    Elapser stopwatch;
    m_clock.advance(1500ms);
    EXPECT_EQ(stopwatch.Elapsed(), 1500u);
    EXPECT_TRUE(stopwatch.IsIntervalPassed(1500));
    // An interval has passed at exactly its length: 1500 ms satisfies 1500 but not 1501.
    EXPECT_FALSE(stopwatch.IsIntervalPassed(1501));

    stopwatch.Reset();
    EXPECT_TRUE(SleepMilliseconds(250));
    EXPECT_EQ(stopwatch.Elapsed(), 250u);
}

TEST_F(Timing, AZeroReadingRestartsTheStopwatch)
{
    Elapser stopwatch;
    m_clock.advance(100ms);
    stopwatch.Reset();
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    m_clock.advance(40ms);
    EXPECT_EQ(stopwatch.Elapsed(), 40u);
    EXPECT_TRUE(SleepMilliseconds(0));
}

TEST(SleepMilliseconds, WaitsOnTheRealClock)
{
    Elapser stopwatch;
    EXPECT_TRUE(SleepMilliseconds(20));
    // A lower bound, because a real sleep may overrun.
    EXPECT_GE(stopwatch.Elapsed(), 20u);
}
