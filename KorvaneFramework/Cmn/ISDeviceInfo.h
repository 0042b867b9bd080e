#pragma once

#include <cstdint>

namespace KorvaneFramework::Common {

class ISDevicePort;

// How one device is reached and with which timings (milliseconds) and chunk size (bytes): a plain value that
// can be copied. Each concrete description makes the port of its transport.
class ISDeviceInfo
{
public:
    ISDeviceInfo();
    ISDeviceInfo(const ISDeviceInfo&) = default;
    ISDeviceInfo& operator=(const ISDeviceInfo&) = default;
    virtual ~ISDeviceInfo() = default;

    // A new closed port holding its own copy of this description; the caller owns it. Null when this kind
    // of description makes none.
    virtual ISDevicePort* createPort() const = 0;
    // Destroys a port (closing it first); null is ignored.
    virtual void deletePort(ISDevicePort* port) const = 0;

    // Establishing a network connection; 0 = a plain blocking connect.
    uint32_t m_connect_timeout;
    // One port write or read; 0 = automatic, by the bytes still to move.
    uint32_t m_write_command_timeout;
    uint32_t m_read_command_timeout;
    uint32_t m_between_write_and_read_pause;
    // One whole transfer, every chunk and retry included.
    uint32_t m_whole_timeout;
    uint32_t m_error_retry_pause;
    // Attempts per chunk; 0 = no limit but the whole time-out.
    uint32_t m_error_retry_count;
    // The largest chunk handed to the port in one call.
    uint32_t m_data_portion_size;
};

} // namespace KorvaneFramework::Common
