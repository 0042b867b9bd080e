#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"

#include <cstdint>

namespace KorvaneFramework::Common {

class Elapser;
class ISDeviceInfo;
class ISDevicePort;

namespace Inner {

// The body of an SDevice: its port and timings, and the chunked transfer loop.
class SDeviceImpl
{
public:
    // The rate, in bytes per millisecond, that automatic time-outs allow for.
    static constexpr uint32_t m_bytes_per_second = kBytesPerMillisecond;

    // Milliseconds for n bytes still to move.
    static uint32_t autoTimeout(uint32_t n) { return n / m_bytes_per_second; }
    static uint32_t writeAutoTimeout(uint32_t n) { return autoTimeout(n) + kWriteAutoTimeoutAllowance; }
    static uint32_t readAutoTimeout(uint32_t n) { return autoTimeout(n) + kReadAutoTimeoutAllowance; }

    SDeviceImpl();
    ~SDeviceImpl();
    SDeviceImpl(const SDeviceImpl&) = delete;
    SDeviceImpl& operator=(const SDeviceImpl&) = delete;

    bool hasOpenPort() const;
    void takeTimings(const ISDeviceInfo& info);
    void resetTimings();
    // Closes and releases the port, if any, and forgets it; true when both steps succeeded.
    bool dropPort();

    enum class Direction { Write, Read };
    // Moves exactly size bytes in chunks of at most the data portion size, each port call with its own
    // time-out, a pause after a failed attempt and up to the retry count of attempts per chunk, while the
    // stopwatch stays below the whole time-out. done receives the bytes moved.
    bool transfer(Direction direction, uint8_t* data, uint32_t size, uint32_t& done, Elapser& stopwatch);

    ISDevicePort* m_port = nullptr;
    uint32_t m_write_command_timeout = 0;
    uint32_t m_read_command_timeout = 0;
    uint32_t m_between_write_and_read_pause = 0;
    uint32_t m_whole_timeout = 0;
    uint32_t m_error_retry_pause = 0;
    uint32_t m_error_retry_count = 0;
    uint32_t m_data_portion_size = 0;
};

} // namespace Inner
} // namespace KorvaneFramework::Common
