/*
 * Tests USB ports, and devices built on them, from opening to closing against a fake printer. A
 * device description carries the serial, port mode and I/O type; creating a port from it opens
 * nothing, and open then finds the device and acquires what the mode calls for. Reads, writes and
 * control requests follow, and close must return every handle. Time-outs run on a substitute clock
 * that is installed for the length of a scope, so long waits can be measured without being sat
 * through.
 */
#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUSBDevicePort.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/WaitScaledClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Common;
using namespace KorvaneFramework::Common::USB;
using namespace nexolt::testsupport;

namespace {

constexpr uint16_t kVendor = 0x0b7a;

// Ports are given up through releasePort, so a plain delete by the default deleter would bypass
// it.
struct PortDeleter
{
    void operator()(ISDevicePort* port) const { port->releasePort(); }
};
using Port = std::unique_ptr<ISDevicePort, PortDeleter>;

// The description is local, so the port has to keep its own copy of it to open later.
Port makePort(int32_t mode, int32_t ioType = kIOTypeAsync, const char* serial = "SER")
{
    SUSBDeviceInfo info;
    info.m_serial_number = serial;
    info.m_port_mode = mode;
    info.m_io_type = ioType;
    return Port(info.createPort());
}

class USBPortTest : public ::testing::Test
{
protected:
    FakeUSBBackend m_backend;
    // Must stay below m_backend, because members are initialised in order of declaration and this
    // one is created by the backend.
    std::shared_ptr<FakeUSBPrinter> m_printer = m_backend.attach(kVendor, 0x4012, "SER");
};

// This mode serves control requests alone; reads and writes fail for want of pipes, and a USB port
// has no IP address to report.
TEST_F(USBPortTest, EndpointZeroOnlyPort)
{
    m_printer->answerControl(10, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    auto port = makePort(kPortModeOnlyEPZ);
    ASSERT_TRUE(port->open());
    EXPECT_TRUE(port->isOpened());
    // Control requests go to the device itself, so the interface stays free for its driver.
    EXPECT_FALSE(m_printer->interfaceClaimed());

    uint8_t buffer[8] = {};
    uint32_t done = 0;
    EXPECT_TRUE(port->requestOnEndpointZero(0xC1, 10, 0, 0, buffer, 8, done, 2000));
    EXPECT_EQ(done, 8u);
    EXPECT_EQ(buffer[7], 8);
    EXPECT_FALSE(port->write(buffer, 8, done, 2000));
    EXPECT_FALSE(port->read(buffer, 8, done, 2000));
    TKFString address;
    EXPECT_FALSE(port->getLocalIpAddress(address));

    // The port's copy of the description was filled by the search.
    EXPECT_EQ(static_cast<SUSBDevicePort&>(*port).deviceInfo().m_vendor_id, kVendor);
    EXPECT_TRUE(port->close());
    // Closing a port that is already closed succeeds too, so callers need not track its state.
    EXPECT_TRUE(port->close());
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// A bound kernel driver holds the interface, so open has to detach it before claiming. Close must
// undo both steps, or the system would be left without its driver for the printer.
TEST_F(USBPortTest, PipesAndEndpointZeroClaimTheInterfaceAndGiveTheKernelDriverBack)
{
    m_printer->setKernelDriver(true);
    auto port = makePort(kPortModePipesAndEPZ);
    ASSERT_TRUE(port->open());
    EXPECT_TRUE(m_printer->interfaceClaimed());
    EXPECT_FALSE(m_printer->kernelDriverAttached());

    // Only the first four bytes are given; the other six are zero, and all ten are sent.
    const uint8_t frame[10] = {0x1B, 0x24, 0xF4, 0x00};
    uint32_t done = 0;
    EXPECT_TRUE(port->write(frame, sizeof frame, done, 0));
    EXPECT_EQ(done, 10u);
    uint8_t reply[10] = {};
    EXPECT_TRUE(port->read(reply, sizeof reply, done, 0));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(reply[0], 0x1B);

    EXPECT_TRUE(port->close());
    EXPECT_FALSE(m_printer->interfaceClaimed());
    EXPECT_TRUE(m_printer->kernelDriverAttached());
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// The handle count is checked without calling close: a failed open must itself release the handle
// it had already taken for endpoint zero.
TEST_F(USBPortTest, InterfaceHeldByAnotherProgramFailsAtOnceAndClosesEndpointZero)
{
    m_printer->setHeldByOtherProgram(true);
    auto port = makePort(kPortModePipesAndEPZ);
    EXPECT_FALSE(port->open());
    EXPECT_FALSE(port->isOpened());
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// Opening with an unknown mode succeeds but acquires nothing, so a true result does not promise
// that any transfer will work. An unknown I/O type fails at open once pipes are needed.
TEST_F(USBPortTest, UnknownModeOpensNothingAndUnknownIOTypeHasNoPipes)
{
    auto unknownMode = makePort(7);
    EXPECT_TRUE(unknownMode->open());
    uint8_t buffer[8] = {};
    uint32_t done = 0;
    EXPECT_FALSE(unknownMode->write(buffer, 8, done, 1000));
    EXPECT_FALSE(unknownMode->requestOnEndpointZero(0xC1, 2, 0, 0, buffer, 8, done, 1000));
    EXPECT_EQ(m_backend.openCount(), 0);

    auto noPipes = makePort(kPortModeOnlyPipes, 5);
    EXPECT_FALSE(noPipes->open());

    auto missing = makePort(kPortModeOnlyEPZ, kIOTypeAsync, "NOT-THERE");
    EXPECT_FALSE(missing->open());
}

// USB delivers whole packets, so a synchronous read of 10 bytes takes all 64 from the device and
// the port stores the other 54. The next reads give 50 and then 4, which adds up to 64.
TEST_F(USBPortTest, SynchronousReadKeepsTheRestOfAPacket)
{
    FakeUSBPrinter::Bytes packet(64);
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = uint8_t(i);
    m_printer->queueBulkReply(packet);
    auto port = makePort(kPortModeOnlyPipes, kIOTypeSync);
    ASSERT_TRUE(port->open());

    uint8_t buffer[64] = {};
    uint32_t done = 0;
    ASSERT_TRUE(port->read(buffer, 10, done, 1000));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(buffer[9], 9);
    // The device has nothing more: these come from what the first read kept.
    m_printer->setSilent(true);
    ASSERT_TRUE(port->read(buffer, 50, done, 1000));
    EXPECT_EQ(done, 50u);
    EXPECT_EQ(buffer[0], 10);
    // Asks for 50 with 4 left: the stored bytes are returned at once as a short read, without
    // waiting for the device to supply the rest.
    ASSERT_TRUE(port->read(buffer, 50, done, 1000));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(buffer[3], 63);

    m_printer->setSilent(false);
    m_printer->queueBulkReply(packet);
    ASSERT_TRUE(port->read(buffer, 10, done, 1000));
    // Drops the 54 stored bytes. With the printer silent, the read below can only time out, which
    // proves that nothing was kept.
    EXPECT_TRUE(port->resetReadBuffer());
    m_printer->setSilent(true);
    WaitScaledClock clock(1000);
    ScopedClock scoped(clock);
    EXPECT_FALSE(port->read(buffer, 10, done, 1000));
}

TEST_F(USBPortTest, BytesThatArriveBeforeATimeOutReachTheCaller)
{
    // A reply of two whole packets that the device does not end with a short one: a larger read takes
    // them and then runs into its time-out. Whatever counts them as received must hand them over.
    FakeUSBPrinter::Bytes reply(2 * FakeUSBPrinter::kMaxPacketSize);
    // The step of 7 is odd, so values repeat only after 256 bytes, and bytes that are lost or
    // shifted show up in the comparison.
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = uint8_t(i * 7 + 1);
    m_printer->endRepliesWithoutShortPacket(true);
    WaitScaledClock clock(10);
    ScopedClock scoped(clock);
    // Opens a new device for each use and lets it go out of scope afterwards, so one case does not
    // hold the interface when the next one opens it. Returns false if the open fails.
    const auto device = [](const std::function<bool(SDevice&)>& use) {
        SUSBDeviceInfo info;
        info.m_serial_number = "SER";
        info.m_port_mode = kPortModePipesAndEPZ;
        info.m_read_command_timeout = 1000;
        info.m_error_retry_count = 1;
        SDevice device;
        return device.open(info) && use(device);
    };

    struct Case
    {
        const char* name;
        std::function<bool(uint8_t*, uint32_t&)> read;
        bool result;
    };
    const Case cases[] = {
        {"port read",
            [](uint8_t* buffer, uint32_t& done) {
                // The port is local to the call for the same reason: it is released before the
                // device cases need the interface.
                auto port = makePort(kPortModeOnlyPipes);
                return port->open() && port->read(buffer, 4096, done, 1000);
            },
            false},
        {"one-shot device read",
            [&](uint8_t* buffer, uint32_t& done) {
                return device([&](SDevice& d) { return d.readOneShot(buffer, 4096, done); });
            },
            true},
        {"exact device read",
            [&](uint8_t* buffer, uint32_t& done) {
                return device([&](SDevice& d) { return d.read(buffer, 4096, done); });
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued again for each case, because the case before has consumed its reply.
        m_printer->queueBulkReply(reply);
        std::vector<uint8_t> buffer(4096);
        uint32_t done = 0;
        EXPECT_EQ(c.read(buffer.data(), done), c.result);
        // The three routes judge the time-out differently: a one-shot read is content with what
        // came, while the others wanted 4096 bytes and fail. The count and the bytes must be right
        // in all of them, even where the result is false.
        ASSERT_EQ(done, reply.size());
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), buffer.begin()));
    }
}

TEST_F(USBPortTest, AsynchronousTransferWaitsItsTimeOutOnTheClock)
{
    // The printer's wait runs on this thread, whose work this clock counts at real speed: a loaded
    // machine's delays stay well inside the bounds below.
    WaitScaledClock clock(10);
    ScopedClock scoped(clock);
    m_printer->setSilent(true);
    auto port = makePort(kPortModeOnlyPipes, kIOTypeAsync);
    ASSERT_TRUE(port->open());
    uint8_t buffer[16] = {};
    uint32_t done = 0;
    // A time-out of 0 does not mean waiting forever or not at all; it selects the default of 5000
    // milliseconds.
    for (const auto& [timeout, expected] : {std::pair {1500u, 1500}, std::pair {0u, 5000}}) {
        const auto start = clock.now();
        EXPECT_FALSE(port->read(buffer, sizeof buffer, done, timeout));
        const auto waited = (clock.now() - start).count();
        EXPECT_GE(waited, expected);
        // Well short of the next candidate (the 5-second default, then twice that).
        EXPECT_LT(waited, 2 * expected);
        EXPECT_EQ(done, 0u);
    }
}

// Transfers fail once the device is gone, but close still has to succeed and free the handles,
// since the caller has no other way to let go of the port.
TEST_F(USBPortTest, ClosingAfterUnplugSucceeds)
{
    auto port = makePort(kPortModePipesAndEPZ);
    ASSERT_TRUE(port->open());
    m_printer->unplug();
    uint8_t buffer[4] = {};
    uint32_t done = 0;
    EXPECT_FALSE(port->write(buffer, 4, done, 1000));
    EXPECT_TRUE(port->close());
    EXPECT_EQ(m_backend.openHandles(), 0);
}

} // namespace
