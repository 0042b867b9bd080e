#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <memory>

namespace KorvaneFramework::Common {

class ISDeviceInfo;

namespace Inner {
class SDeviceImpl;
}

// A device opened through any description, moving buffers of any size through its port in chunks: each
// chunk with its own time-out, a limited number of attempts and a pause after a failed one, and the whole
// transfer within one time limit. Timings come from the description at open and return to the defaults at
// close, so set them after a successful open. Waits go through the clock seam; every call blocks, so use a
// device from one worker thread at a time.
class SDevice
{
public:
    SDevice();
    // Closes the device.
    ~SDevice();
    SDevice(const SDevice&) = delete;
    SDevice& operator=(const SDevice&) = delete;

    // An open device answers true and keeps its port. Otherwise makes the description's port, takes its
    // timings and opens it; on failure the device is closed again.
    bool open(const ISDeviceInfo& info);
    // Closes and releases the port; true when both succeeded (and when there was none).
    bool close();
    bool isOpened() const;
    bool resetReadBuffer();

    bool setWriteCommandTimeout(uint32_t ms);
    bool setReadCommandTimeout(uint32_t ms);
    bool setBetweenWriteAndReadPause(uint32_t ms);
    bool setBetweenWriteAndReadTimeout(uint32_t ms) { return setBetweenWriteAndReadPause(ms); }
    bool setWholeTimeout(uint32_t ms);
    bool setErrorRetryPause(uint32_t ms);
    bool setErrorRetryTimeout(uint32_t ms) { return setErrorRetryPause(ms); }
    bool setErrorRetryCount(uint32_t count);
    bool setDataPortionSize(uint32_t size);

    bool getWriteCommandTimeout(uint32_t& ms) const;
    bool getReadCommandTimeout(uint32_t& ms) const;
    bool getBetweenWriteAndReadTimeout(uint32_t& ms) const;
    bool getBetweenWriteAndReadPause(uint32_t& ms) const { return getBetweenWriteAndReadTimeout(ms); }
    bool getWholeTimeout(uint32_t& ms) const;
    // The pause after a failed attempt.
    bool getErrorRetryTimeout(uint32_t& ms) const;
    bool getErrorRetryCount(uint32_t& count) const;
    bool getDataPortionSize(uint32_t& size) const;

    // Exactly size bytes or false; written receives the bytes sent.
    bool write(const void* data, uint32_t size, uint32_t& written);
    // Exactly size bytes or false; got receives the bytes received.
    bool read(void* buffer, uint32_t size, uint32_t& got);
    // One port read of what is there, up to size bytes; true when at least one byte came.
    bool readOneShot(void* buffer, uint32_t size, uint32_t& got);
    // The command, the pause, then exactly replySize bytes of reply, all within one whole time-out. got
    // receives the reply bytes (or, when the command failed, the command bytes sent).
    bool execute(const void* command, void* reply, uint32_t commandSize, uint32_t replySize, uint32_t& got);

    bool requestOnEndPointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs);
    bool getLocalIpAddress(TKFString& address) const;
    bool getLocalIpAddress(ISDevicePort::IPv4Address& address) const;
    bool getLocalIpAddress(ISDevicePort::IPv6Address& address) const;

private:
    std::unique_ptr<Inner::SDeviceImpl> m_impl;
};

} // namespace KorvaneFramework::Common
