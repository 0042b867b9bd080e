/*
 * Tests how SDevice splits, times, retries and pauses its transfers, without a real port or real
 * waiting. A shared Script tells a scripted port what to do with each call and records what it was
 * asked; a virtual clock moves only when the device sleeps or a scripted call takes time. The
 * fixture installs that clock, opens the device through a scripted description, and sets the
 * script's base address before its transfers so that recorded pointers become offsets. The
 * expected call counts follow from adding up virtual milliseconds. A last test checks the
 * recogniser of an eight-byte mode mark.
 */
#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/ISDeviceInfo.h"
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SDeviceImpl.h"
#include "KorvaneFramework/Cmn/SMpsModeDetector.h"
#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

#include "tests/support/ScopedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Common;
using std::chrono::milliseconds;

namespace {

// Time that passes only when someone sleeps or a scripted port call takes it; sleeps are recorded.
class VirtualClock final : public ISClock
{
public:
    milliseconds now() const override { return m_now; }
    void sleepFor(milliseconds duration) override
    {
        // Only sleeps are recorded, not time added by advance(), so a test can tell the device's
        // own pauses from the duration of port calls.
        sleeps.push_back(uint32_t(duration.count()));
        m_now += duration;
    }
    void advance(uint32_t ms) { m_now += milliseconds(ms); }

    std::vector<uint32_t> sleeps;

private:
    milliseconds m_now {1000000};
};

// What the scripted device does with one port call, and what was asked of it.
struct Step
{
    bool ok = true;
    // Bytes moved; -1: the whole chunk.
    int64_t moved = -1;
    // Virtual milliseconds the call takes.
    uint32_t takes = 0;
};

struct Call
{
    bool write;
    // Distance from Script::base, which makes a retry's starting point directly comparable.
    uint32_t offset;
    uint32_t size;
    uint32_t timeout;
};

struct Script
{
    // Shared by the fixture, the descriptions and the ports, so the counters can still be read
    // after a port is deleted. The clock is a plain pointer and must outlive the calls.
    VirtualClock* clock = nullptr;
    // Answers in order; when they run out, every call moves the whole chunk at once.
    std::deque<Step> steps;
    std::vector<Call> calls;
    // Start of the buffer in use. It must be set before a transfer, or the recorded offsets mean
    // nothing.
    const uint8_t* base = nullptr;
    bool openResult = true;
    int portsMade = 0;
    int portsReleased = 0;
};

class ScriptedPort final : public ISDevicePort
{
public:
    explicit ScriptedPort(std::shared_ptr<Script> script) : m_script(std::move(script)) { }
    // Counting here covers both ways a port can end, releasePort() and the description's
    // deletePort().
    ~ScriptedPort() override { ++m_script->portsReleased; }

    bool releasePort() override
    {
        // The result is kept in a local because the object is gone after delete this.
        const bool closed = close();
        delete this;
        return closed;
    }
    bool open() override { return m_open = m_script->openResult; }
    bool isOpened() const override { return m_open; }
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override
    {
        return call(true, data, size, done, timeoutMs);
    }
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override
    {
        return call(false, buffer, size, done, timeoutMs);
    }
    bool resetReadBuffer() override { return true; }
    bool requestOnEndpointZero(
        uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t) override
    {
        return false;
    }
    bool close() override
    {
        m_open = false;
        return true;
    }
    bool getLocalIpAddress(TKFString&) const override { return false; }
    bool getLocalIpAddress(IPv4Address&) const override { return false; }
    bool getLocalIpAddress(IPv6Address&) const override { return false; }

private:
    bool call(bool write, const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
    {
        // For example, a reply buffer 8 bytes behind the base is recorded as offset 8. The data
        // itself is neither read nor written.
        const auto offset = uint32_t(static_cast<const uint8_t*>(data) - m_script->base);
        m_script->calls.push_back({write, offset, size, timeoutMs});
        // A default step succeeds, moves the whole chunk and takes no time; it applies once the
        // scripted ones are used up.
        Step step;
        if (!m_script->steps.empty()) {
            step = m_script->steps.front();
            m_script->steps.pop_front();
        }
        m_script->clock->advance(step.takes);
        // A scripted count is passed on even when it exceeds the size, which lets a test play a
        // port that reports too much.
        done = step.moved < 0 ? size : uint32_t(step.moved);
        return step.ok;
    }

    std::shared_ptr<Script> m_script;
    bool m_open = false;
};

class ScriptedDeviceInfo final : public ISDeviceInfo
{
public:
    explicit ScriptedDeviceInfo(std::shared_ptr<Script> script) : m_script(std::move(script)) { }

    ISDevicePort* createPort() const override
    {
        ++m_script->portsMade;
        // The port gets its own share of the script, since the description in the fixture's open()
        // is a local that is gone before the transfers begin.
        return new ScriptedPort(m_script);
    }
    void deletePort(ISDevicePort* port) const override { delete port; }

private:
    std::shared_ptr<Script> m_script;
};

class SDeviceTest : public ::testing::Test
{
protected:
    SDeviceTest() : m_scope(clock) { script->clock = &clock; }

    // Opens the device on the script, with the description's timings changed by `adjust`.
    template <typename Adjust = void (*)(ISDeviceInfo&)> void open(Adjust adjust = [](ISDeviceInfo&) {})
    {
        ScriptedDeviceInfo info(script);
        adjust(info);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(device.open(info));
    }
    // Replaces the remaining steps instead of adding to them.
    void scriptSteps(std::initializer_list<Step> steps) { script->steps.assign(steps.begin(), steps.end()); }
    std::vector<uint32_t> sizes() const
    {
        std::vector<uint32_t> result;
        for (const Call& c : script->calls)
            result.push_back(c.size);
        return result;
    }
    std::vector<uint32_t> timeouts() const
    {
        std::vector<uint32_t> result;
        for (const Call& c : script->calls)
            result.push_back(c.timeout);
        return result;
    }
    bool write(uint32_t size, uint32_t& written)
    {
        data.assign(size, 0x5A);
        // Has to follow the assign, which may move the vector's storage.
        script->base = data.data();
        return device.write(data.data(), size, written);
    }
    bool read(uint32_t size, uint32_t& got)
    {
        data.assign(size, 0);
        script->base = data.data();
        return device.read(data.data(), size, got);
    }

    // The order of the members matters: the clock exists before m_scope installs it, and the
    // device comes last, so it is created under the virtual clock and destroyed before the clock
    // is withdrawn.
    VirtualClock clock;
    nexolt::testsupport::ScopedClock m_scope;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::vector<uint8_t> data;
    SDevice device;
};

} // namespace

TEST_F(SDeviceTest, ChunksLargeTransfersWithFixedOrAutomaticTimeouts)
{
    open();
    uint32_t written = 0;
    ASSERT_TRUE(write(200000, written));
    EXPECT_EQ(written, 200000u);
    // Three full chunks of 65536 make 196608, which leaves 3392 and is also the offset of the last
    // chunk.
    EXPECT_EQ(sizes(), (std::vector<uint32_t> {65536, 65536, 65536, 3392}));
    EXPECT_EQ(timeouts(), (std::vector<uint32_t> {5000, 5000, 5000, 5000}));
    EXPECT_EQ(script->calls[3].offset, 196608u);

    // Automatic: the bytes still to move at 50 per millisecond, plus 500 for a write or 5000 for a read.
    script->calls.clear();
    device.setWriteCommandTimeout(0);
    ASSERT_TRUE(write(200000, written));
    // First 200000 / 50 + 500 = 4500. After one chunk 134464 bytes remain: 2689 + 500 = 3189, the
    // division rounding down. The last 3392 bytes give 67 + 500 = 567.
    EXPECT_EQ(timeouts(), (std::vector<uint32_t> {4500, 3189, 1878, 567}));

    script->calls.clear();
    device.setReadCommandTimeout(0);
    uint32_t got = 0;
    ASSERT_TRUE(read(200000, got));
    EXPECT_EQ(got, 200000u);
    EXPECT_EQ(timeouts(), (std::vector<uint32_t> {9000, 7689, 6378, 5067}));
    EXPECT_EQ(Common::Inner::SDeviceImpl::readAutoTimeout(200000), 9000u);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(SDeviceTest, EmptyTransfersSucceedAndANullWholeTimeoutRefusesTheRest)
{
    open([](ISDeviceInfo& info) { info.m_whole_timeout = 0; });
    // A value that no transfer here would produce, to show that the count is set even when nothing
    // is moved.
    uint32_t count = 99;
    EXPECT_TRUE(write(0, count));
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_TRUE(read(0, count));
    EXPECT_EQ(count, 0u);

    EXPECT_FALSE(write(10, count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(read(10, count));
    // The vector still has the 10 bytes given to it by the read above.
    EXPECT_FALSE(device.readOneShot(data.data(), 10, count));
    EXPECT_TRUE(script->calls.empty());
}

TEST_F(SDeviceTest, FailedChunksAreRetriedAfterAPauseUpToTheRetryCount)
{
    struct Case
    {
        uint32_t retryCount;
        size_t failures;
        bool result;
        size_t calls;
        size_t pauses;
    };
    // The retry count is the number of attempts, the first included. In the last case a failing
    // call takes no time and each pause takes 1000 ms, so the sixtieth pause uses up the 60
    // seconds and no further call follows.
    const Case cases[] = {
        // One attempt: no pause.
        {1, 1, false, 1, 0},
        // Two attempts: one pause.
        {2, 1, true, 2, 1},
        {2, 2, false, 2, 1},
        // No limit but the whole time-out: one attempt per second of pause for a minute.
        {0, 1000, false, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryCount);
        script->calls.clear();
        clock.sleeps.clear();
        script->steps.assign(c.failures, Step {false, 0, 0});
        open([&](ISDeviceInfo& info) { info.m_error_retry_count = c.retryCount; });
        uint32_t written = 0;
        EXPECT_EQ(write(100, written), c.result);
        EXPECT_EQ(written, c.result ? 100u : 0u);
        EXPECT_EQ(script->calls.size(), c.calls);
        EXPECT_EQ(clock.sleeps.size(), c.pauses);
        EXPECT_TRUE(
            std::all_of(clock.sleeps.begin(), clock.sleeps.end(), [](uint32_t ms) { return ms == 1000; }));
        // Needed before the next case: opening a device that is still open would keep the old
        // retry count.
        device.close();
    }
}

TEST_F(SDeviceTest, EverySuccessfulChunkRestoresTheAttempts)
{
    open([](ISDeviceInfo& info) { info.m_data_portion_size = 10; });
    // One failure for each of the three chunks. Only two attempts are allowed, so a count running
    // across the whole transfer would give up at the second failure.
    scriptSteps({{false, 0}, {true}, {false, 0}, {true}, {false, 0}, {true}});
    uint32_t written = 0;
    EXPECT_TRUE(write(30, written));
    EXPECT_EQ(written, 30u);
    EXPECT_EQ(clock.sleeps.size(), 3u);
}

TEST_F(SDeviceTest, WhatAFailedCallMovedIsNeitherRepeatedNorLost)
{
    open();
    // The port gives up after 1000 bytes: the retry goes on from there.
    scriptSteps({{false, 1000}});
    uint32_t written = 0;
    ASSERT_TRUE(write(5000, written));
    ASSERT_EQ(script->calls.size(), 2u);
    EXPECT_EQ(script->calls[1].offset, 1000u);
    EXPECT_EQ(script->calls[1].size, 4000u);

    // Reads keep what arrived before a failure.
    script->calls.clear();
    // The bytes that arrived are counted, 300 + 200 = 500, but a failed call does not restore the
    // attempts even if it moved something, so the second failure ends the read.
    scriptSteps({{false, 300}, {false, 200}});
    uint32_t got = 0;
    EXPECT_FALSE(read(5000, got));
    EXPECT_EQ(got, 500u);
    ASSERT_EQ(script->calls.size(), 2u);
    EXPECT_EQ(script->calls[1].offset, 300u);

    // A count beyond the chunk is not believed.
    script->calls.clear();
    // Two steps, because the second is used by readOneShot() below, which must limit the count in
    // the same way.
    scriptSteps({{true, 100000}, {true, 100000}});
    EXPECT_TRUE(read(5000, got));
    EXPECT_EQ(got, 5000u);
    EXPECT_EQ(script->calls.size(), 1u);
    EXPECT_TRUE(device.readOneShot(data.data(), 5000, got));
    EXPECT_EQ(got, 5000u);
}

TEST_F(SDeviceTest, APortThatMovesNothingRunsIntoTheWholeTimeout)
{
    open();
    scriptSteps({{true, 1000}});
    // More steps than needed: if they ran out, the port would move the rest at once and the write
    // would succeed.
    for (int i = 0; i < 100; ++i)
        script->steps.push_back({true, 0, 1000});
    uint32_t written = 0;
    EXPECT_FALSE(write(5000, written));
    EXPECT_EQ(written, 1000u);
    // One call that moves 1000 bytes in no time, then 60 empty ones of a second each. A successful
    // call without progress is repeated without a pause until the whole time-out ends.
    EXPECT_EQ(script->calls.size(), 61u);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(SDeviceTest, TimingsComeFromTheDescriptionAtOpenAndReturnToTheDefaultsAtClose)
{
    uint32_t value = 0;
    // Set before the open on purpose: the description's 5000 must replace it.
    device.setReadCommandTimeout(20000);
    open();
    device.getReadCommandTimeout(value);
    EXPECT_EQ(value, 5000u);

    device.setReadCommandTimeout(20000);
    device.getReadCommandTimeout(value);
    EXPECT_EQ(value, 20000u);
    EXPECT_TRUE(device.close());
    device.getReadCommandTimeout(value);
    EXPECT_EQ(value, 5000u);
    EXPECT_EQ(script->portsReleased, 1);

    // A second open of an open device keeps its port and its timings.
    open([](ISDeviceInfo& info) { info.m_whole_timeout = 1; });
    // A separate script, so that a port made by the second open would show in its own counter.
    auto other = std::make_shared<Script>();
    ScriptedDeviceInfo otherInfo(other);
    otherInfo.m_whole_timeout = 2;
    EXPECT_TRUE(device.open(otherInfo));
    EXPECT_EQ(other->portsMade, 0);
    device.getWholeTimeout(value);
    EXPECT_EQ(value, 1u);
}

TEST_F(SDeviceTest, AFailedOpenLeavesTheDeviceClosedWithDefaultTimings)
{
    script->openResult = false;
    ScriptedDeviceInfo info(script);
    // Differs from the default of 2, so a timing left over from the failed open would be noticed.
    info.m_error_retry_count = 7;
    EXPECT_FALSE(device.open(info));
    EXPECT_FALSE(device.isOpened());
    EXPECT_EQ(script->portsReleased, 1);
    uint32_t value = 0;
    device.getErrorRetryCount(value);
    EXPECT_EQ(value, 2u);
    uint32_t count = 0;
    EXPECT_FALSE(device.write("x", 1, count));

    // A plain network description makes no port.
    EXPECT_FALSE(device.open(Net::SNetDeviceInfo("192.0.2.1", 9100)));
}

TEST_F(SDeviceTest, AnExchangeSharesOneWholeTimeoutAndPausesBeforeTheReply)
{
    open([](ISDeviceInfo& info) {
        info.m_between_write_and_read_pause = 250;
        info.m_whole_timeout = 10000;
    });
    // The request occupies the first 8 bytes, the reply up to 40 bytes after them.
    uint8_t buffer[64] = {};
    script->base = buffer;
    uint32_t got = 0;
    // The write takes 6 s, the pause 0.25 s: the reply gets what is left of the 10 s.
    scriptSteps({{true, -1, 6000}, {true, 16, 0}, {false, 0, 4000}});
    EXPECT_FALSE(device.execute(buffer, buffer + 8, 8, 40, got));
    EXPECT_EQ(got, 16u);
    EXPECT_EQ(clock.sleeps.front(), 250u);
    EXPECT_EQ(script->calls.size(), 3u);
    EXPECT_FALSE(script->calls[1].write);
    EXPECT_EQ(script->calls[1].offset, 8u);

    script->calls.clear();
    // With no steps left the port answers at once, so the same exchange now completes.
    EXPECT_TRUE(device.execute(buffer, buffer + 8, 8, 40, got));
    EXPECT_EQ(got, 40u);

    // One shot: one read of at most the data portion, true when anything came.
    script->calls.clear();
    scriptSteps({{false, 3}});
    EXPECT_TRUE(device.readOneShot(buffer, 64, got));
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(script->calls.size(), 1u);
}

TEST(SMpsModeDetectorTest, RecognisesExactlyTheEightBytes)
{
    EXPECT_TRUE(SMpsModeDetector::IsMpsModeSign("MPS-MODE", 8));
    // The literal's closing zero makes 9 bytes readable, but the length has to be exactly 8.
    EXPECT_FALSE(SMpsModeDetector::IsMpsModeSign("MPS-MODE", 9));
    EXPECT_FALSE(SMpsModeDetector::IsMpsModeSign("MPS-MODX", 8));
    // A null pointer is refused even with the right length.
    EXPECT_FALSE(SMpsModeDetector::IsMpsModeSign(nullptr, 8));
}
