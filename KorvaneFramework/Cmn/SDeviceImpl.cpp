/*
 * Owns the port and timings of a device and moves buffers through the port in chunks. The transfer
 * loop ends in one of three ways: all bytes moved, whole time-out reached, or too many failures in
 * a row. The caller supplies the stopwatch, so several transfers can share one time limit.
 */
#include "KorvaneFramework/Cmn/SDeviceImpl.h"

#include "KorvaneFramework/Cmn/Elapser.h"
#include "KorvaneFramework/Cmn/ISDeviceInfo.h"
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SleepMilliseconds.h"

#include <algorithm>

namespace KorvaneFramework::Common::Inner {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_CMN_DEVICE);
}

} // namespace

SDeviceImpl::SDeviceImpl()
{
    resetTimings();
}

SDeviceImpl::~SDeviceImpl()
{
    dropPort();
}

bool SDeviceImpl::hasOpenPort() const
{
    return m_port && m_port->isOpened();
}

void SDeviceImpl::takeTimings(const ISDeviceInfo& info)
{
    m_write_command_timeout = info.m_write_command_timeout;
    m_read_command_timeout = info.m_read_command_timeout;
    m_between_write_and_read_pause = info.m_between_write_and_read_pause;
    m_whole_timeout = info.m_whole_timeout;
    m_error_retry_pause = info.m_error_retry_pause;
    m_error_retry_count = info.m_error_retry_count;
    m_data_portion_size = info.m_data_portion_size;
}

void SDeviceImpl::resetTimings()
{
    m_write_command_timeout = DeviceDefaults::kWriteCommandTimeout;
    m_read_command_timeout = DeviceDefaults::kReadCommandTimeout;
    m_between_write_and_read_pause = DeviceDefaults::kBetweenWriteAndReadPause;
    m_whole_timeout = DeviceDefaults::kWholeTimeout;
    m_error_retry_pause = DeviceDefaults::kErrorRetryPause;
    m_error_retry_count = DeviceDefaults::kErrorRetryCount;
    m_data_portion_size = DeviceDefaults::kDataPortionSize;
}

// The port is released even when closing it failed, and the pointer is cleared so that no later
// call reaches a released port.
bool SDeviceImpl::dropPort()
{
    if (!m_port)
        return true;
    const bool closed = m_port->close();
    const bool released = m_port->releasePort();
    m_port = nullptr;
    return closed && released;
}

bool SDeviceImpl::transfer(
    Direction direction, uint8_t* data, uint32_t size, uint32_t& done, Elapser& stopwatch)
{
    if (!hasOpenPort())
        return false;
    const bool reading = direction == Direction::Read;
    uint32_t remaining = size;
    uint32_t attempts = m_error_retry_count;
    for (;;) {
        // Tested before the clock, so a transfer whose last byte arrives late still succeeds, as
        // does one of size 0.
        if (remaining == 0) {
            done = size;
            return true;
        }
        const uint64_t elapsed = stopwatch.Elapsed();
        if (elapsed >= m_whole_timeout) {
            done = size - remaining;
            return false;
        }
        if (reading)
            logger().formattedReport("DEVICE READ: remaining size = %d (%#x)", remaining, remaining);
        // A command time-out of 0 selects one computed from the bytes still to move. With 1000
        // configured, a whole time-out of 5000 and 4800 elapsed, the port gets 200; the check
        // above keeps that subtraction from wrapping.
        const uint32_t commandTimeout = reading ? m_read_command_timeout : m_write_command_timeout;
        // No chunk waits past the whole time-out: a device that trickles its bytes must not stretch it.
        const uint32_t timeout = uint32_t(std::min<uint64_t>(commandTimeout != 0
                ? commandTimeout
                : (reading ? readAutoTimeout(remaining) : writeAutoTimeout(remaining)),
            m_whole_timeout - elapsed));
        // Size 10 with a portion of 4 moves 4, 4 and 2 bytes at offsets 0, 4 and 8.
        const uint32_t chunk = std::min(remaining, m_data_portion_size);
        uint8_t* position = data + (size - remaining);
        uint32_t moved = 0;
        const bool ok = reading ? m_port->read(position, chunk, moved, timeout)
                                : m_port->write(position, chunk, moved, timeout);
        // What a failed call did move stays moved: sending it again would repeat it to the device, and
        // reading over it would lose it.
        moved = std::min(moved, chunk);
        // The clamp to chunk keeps this from wrapping below zero if a port reports more than it
        // was asked for.
        remaining -= moved;
        if (ok || remaining == 0) {
            if (reading)
                logger().formattedReport(
                    "DEVICE READ: success, required size = %d (%#x), processed size = %d (%#x)", chunk,
                    chunk, moved, moved);
            // Only failures in a row count. A successful call refills the attempts even if it
            // moved nothing, and then the whole time-out bounds the loop.
            attempts = m_error_retry_count;
            continue;
        }
        if (reading)
            logger().formattedReport("DEVICE READ: error");
        // A count of 0 wraps and never ends the attempts: only the whole time-out does.
        if (--attempts == 0) {
            // With a count of 3 the third failure in a row ends here, after two pauses.
            done = size - remaining;
            return false;
        }
        SleepMilliseconds(m_error_retry_pause);
    }
}

} // namespace KorvaneFramework::Common::Inner
