/*
 * Forwards port calls to an inner synchronous or asynchronous port and puts a read-ahead buffer in
 * front of its reads. A read with nothing stored asks the inner port for a full buffer, hands out
 * what the caller wanted and keeps the rest. Later reads drain that rest without touching the
 * device, and the buffer is dropped once it is used up or a read fails. For an unknown I/O type
 * there is no inner port, so opening and transfers fail.
 */
#include "KorvaneFramework/Cmn/SUSBPipesPort.h"

#include "KorvaneFramework/Cmn/SUSBAsyncPipesPort.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"
#include "KorvaneFramework/Cmn/SUSBSyncPipesPort.h"

#include <algorithm>
#include <cstring>

namespace KorvaneFramework::Common::USB {

SUSBPipesPort::SUSBPipesPort(SUSBDeviceInfo& info) : m_info(info)
{
    const auto& log = SUSBHelper::logger();
    if (info.m_io_type == kIOTypeSync) {
        log.formattedReport("SUSBPipesPort::SUSBPipesPort - creating SYNC");
        auto port = std::make_unique<SUSBSyncPipesPort>(info);
        // Taken while the concrete type is still known; the raw pointer stays valid because m_port
        // owns the same object.
        m_buffer_size = port.get();
        m_port = std::move(port);
    } else if (info.m_io_type == kIOTypeAsync) {
        log.formattedReport("SUSBPipesPort::SUSBPipesPort - creating ASYNC");
        auto port = std::make_unique<SUSBAsyncPipesPort>(info);
        m_buffer_size = port.get();
        m_port = std::move(port);
    } else {
        log.formattedReport("SUSBPipesPort::SUSBPipesPort - UNNKNOWN IO Type, create nothing!");
    }
}

SUSBPipesPort::~SUSBPipesPort()
{
    close();
}

bool SUSBPipesPort::open()
{
    return m_port && m_port->open();
}

bool SUSBPipesPort::isOpened() const
{
    return m_port && m_port->isOpened();
}

bool SUSBPipesPort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    return m_port && m_port->write(data, size, done, timeoutMs);
}

bool SUSBPipesPort::requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
{
    return m_port
        && m_port->requestOnEndpointZero(
            bmRequestType, bRequest, wValue, wIndex, data, wLength, done, timeoutMs);
}

void SUSBPipesPort::dropReadAhead()
{
    // Both go together: an empty buffer tells read() to ask the device, and the position marks the
    // first byte not yet handed out.
    m_read_ahead.clear();
    m_read_position = 0;
}

bool SUSBPipesPort::resetReadBuffer()
{
    if (!m_port)
        return false;
    const bool result = m_port->resetReadBuffer();
    dropReadAhead();
    return result;
}

bool SUSBPipesPort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    if (!isOpened())
        return false;
    if (m_read_ahead.empty()) {
        const uint32_t limit = m_buffer_size ? m_buffer_size->getBufferSize() : 0;
        // The transfer asks for the inner port's buffer size even when the caller wants less, or
        // for the caller's size when that is 0.
        const uint32_t count = limit ? limit : size;
        uint32_t got = 0;
        if (count == 0 || !m_read_ahead.resize(count)) {
            resetReadBuffer();
            done = 0;
            return false;
        }
        if (!m_port->read(m_read_ahead.getPtr(0), count, got, timeoutMs) || got == 0) {
            // A transfer that timed out may still have brought bytes; the count says the caller has them.
            done = std::min({got, count, size});
            // The copy must precede resetReadBuffer(), which empties the source.
            std::memcpy(buffer, m_read_ahead.getPtr(0), done);
            resetReadBuffer();
            return false;
        }
        const uint32_t handed = std::min(got, size);
        std::memcpy(buffer, m_read_ahead.getPtr(0), handed);
        // With 64 bytes received and 10 wanted, the buffer is cut to 64, the position becomes 10
        // and 54 bytes wait for the next read.
        if (got > size) {
            m_read_ahead.resize(got);
            m_read_position = handed;
            done = handed;
            return true;
        }
        resetReadBuffer();
        done = got;
        return true;
    }
    // A stored rest is handed out alone, even when it is short: with 54 bytes left, a read of 100
    // returns 54 and does not wait for more.
    const uint32_t available = uint32_t(m_read_ahead.size()) - m_read_position;
    const uint32_t handed = std::min(size, available);
    std::memcpy(buffer, m_read_ahead.getPtr(m_read_position), handed);
    if (size < available) {
        m_read_position += size;
        done = size;
        return true;
    }
    resetReadBuffer();
    done = available;
    return true;
}

bool SUSBPipesPort::close()
{
    // A port that is not open counts as closed, so the destructor can follow an explicit close.
    if (!isOpened())
        return true;
    return m_port->close();
}

} // namespace KorvaneFramework::Common::USB
