/*
 * Guards and forwards the calls on a device to its SDeviceImpl, which holds the port, the timings
 * and the chunked transfer loop. Opening takes a port and timings from the description; closing
 * gives the port up and restores the defaults. Each data call starts its own stopwatch, which the
 * whole time-out is measured by. The implementation is allocated without throwing, so every method
 * first checks that it exists and reports false if not.
 */
#include "KorvaneFramework/Cmn/SDevice.h"

#include "KorvaneFramework/Cmn/Elapser.h"
#include "KorvaneFramework/Cmn/ISDeviceInfo.h"
#include "KorvaneFramework/Cmn/SDeviceImpl.h"
#include "KorvaneFramework/Cmn/SleepMilliseconds.h"

#include <algorithm>
#include <new>

namespace KorvaneFramework::Common {

using Inner::SDeviceImpl;

SDevice::SDevice() : m_impl(new (std::nothrow) SDeviceImpl())
{ }

SDevice::~SDevice()
{
    // Releases the port while the implementation still exists; its own destructor then finds none
    // to drop.
    close();
}

bool SDevice::open(const ISDeviceInfo& info)
{
    if (!m_impl)
        return false;
    // The description is not looked at here, so timings changed since the first open stay in
    // force.
    if (m_impl->hasOpenPort())
        return true;
    // A port that is held but no longer open is closed and released before a new one takes its
    // place.
    m_impl->dropPort();
    m_impl->m_port = info.createPort();
    if (!m_impl->m_port)
        return false;
    m_impl->takeTimings(info);
    if (m_impl->m_port->open())
        return true;
    // Also puts the defaults back, so a failed open leaves none of the description's timings
    // behind.
    close();
    return false;
}

bool SDevice::close()
{
    if (!m_impl)
        return false;
    // With no port the timings are left as they are.
    if (!m_impl->m_port)
        return true;
    const bool dropped = m_impl->dropPort();
    m_impl->resetTimings();
    return dropped;
}

bool SDevice::isOpened() const
{
    return m_impl && m_impl->hasOpenPort();
}

bool SDevice::resetReadBuffer()
{
    return m_impl && m_impl->m_port && m_impl->m_port->resetReadBuffer();
}

namespace {

// The field is chosen by a pointer to member, so all setters share one null check. No open port is
// needed, but a value stored before open is overwritten by the description's.
bool store(SDeviceImpl* impl, uint32_t SDeviceImpl::*field, uint32_t value)
{
    if (!impl)
        return false;
    impl->*field = value;
    return true;
}

// On failure value keeps what the caller had in it.
bool load(const SDeviceImpl* impl, uint32_t SDeviceImpl::*field, uint32_t& value)
{
    if (!impl)
        return false;
    value = impl->*field;
    return true;
}

} // namespace

bool SDevice::setWriteCommandTimeout(uint32_t ms)
{
    return store(m_impl.get(), &SDeviceImpl::m_write_command_timeout, ms);
}

bool SDevice::setReadCommandTimeout(uint32_t ms)
{
    return store(m_impl.get(), &SDeviceImpl::m_read_command_timeout, ms);
}

bool SDevice::setBetweenWriteAndReadPause(uint32_t ms)
{
    return store(m_impl.get(), &SDeviceImpl::m_between_write_and_read_pause, ms);
}

bool SDevice::setWholeTimeout(uint32_t ms)
{
    return store(m_impl.get(), &SDeviceImpl::m_whole_timeout, ms);
}

bool SDevice::setErrorRetryPause(uint32_t ms)
{
    return store(m_impl.get(), &SDeviceImpl::m_error_retry_pause, ms);
}

bool SDevice::setErrorRetryCount(uint32_t count)
{
    return store(m_impl.get(), &SDeviceImpl::m_error_retry_count, count);
}

bool SDevice::setDataPortionSize(uint32_t size)
{
    return store(m_impl.get(), &SDeviceImpl::m_data_portion_size, size);
}

bool SDevice::getWriteCommandTimeout(uint32_t& ms) const
{
    return load(m_impl.get(), &SDeviceImpl::m_write_command_timeout, ms);
}

bool SDevice::getReadCommandTimeout(uint32_t& ms) const
{
    return load(m_impl.get(), &SDeviceImpl::m_read_command_timeout, ms);
}

bool SDevice::getBetweenWriteAndReadTimeout(uint32_t& ms) const
{
    return load(m_impl.get(), &SDeviceImpl::m_between_write_and_read_pause, ms);
}

bool SDevice::getWholeTimeout(uint32_t& ms) const
{
    return load(m_impl.get(), &SDeviceImpl::m_whole_timeout, ms);
}

bool SDevice::getErrorRetryTimeout(uint32_t& ms) const
{
    return load(m_impl.get(), &SDeviceImpl::m_error_retry_pause, ms);
}

bool SDevice::getErrorRetryCount(uint32_t& count) const
{
    return load(m_impl.get(), &SDeviceImpl::m_error_retry_count, count);
}

bool SDevice::getDataPortionSize(uint32_t& size) const
{
    return load(m_impl.get(), &SDeviceImpl::m_data_portion_size, size);
}

bool SDevice::write(const void* data, uint32_t size, uint32_t& written)
{
    if (!m_impl)
        return false;
    Elapser stopwatch;
    // The port only reads from the buffer.
    auto* bytes = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
    // When no port is open, transfer returns before it sets written, so the count means something
    // only after a transfer that started.
    return m_impl->transfer(SDeviceImpl::Direction::Write, bytes, size, written, stopwatch);
}

bool SDevice::read(void* buffer, uint32_t size, uint32_t& got)
{
    if (!m_impl)
        return false;
    Elapser stopwatch;
    return m_impl->transfer(
        SDeviceImpl::Direction::Read, static_cast<uint8_t*>(buffer), size, got, stopwatch);
}

bool SDevice::readOneShot(void* buffer, uint32_t size, uint32_t& got)
{
    if (!m_impl || !m_impl->hasOpenPort())
        return false;
    got = 0;
    Elapser stopwatch;
    // A whole time-out of 0 ends the call here, before the port is touched.
    if (stopwatch.Elapsed() >= m_impl->m_whole_timeout)
        return false;
    const uint32_t timeout = m_impl->m_read_command_timeout != 0 ? m_impl->m_read_command_timeout
                                                                 : SDeviceImpl::readAutoTimeout(size);
    // At most one portion is asked for: with a size of 10000 and a portion of 4096 the caller gets
    // up to 4096 bytes and has to call again for more.
    const uint32_t chunk = std::min(size, m_impl->m_data_portion_size);
    // The port's own result is ignored on purpose of the count: bytes that arrived before a
    // failure or time-out still make the call succeed.
    m_impl->m_port->read(buffer, chunk, got, timeout);
    got = std::min(got, chunk);
    return got > 0;
}

// Both transfers share one stopwatch, so time spent on sending the command and on the pause is
// taken from what the reply may use. A replySize of 0 succeeds without a port read once the
// command is out.
bool SDevice::execute(
    const void* command, void* reply, uint32_t commandSize, uint32_t replySize, uint32_t& got)
{
    if (!m_impl || !m_impl->hasOpenPort())
        return false;
    Elapser stopwatch;
    auto* commandBytes = const_cast<uint8_t*>(static_cast<const uint8_t*>(command));
    if (!m_impl->transfer(SDeviceImpl::Direction::Write, commandBytes, commandSize, got, stopwatch)
        || got != commandSize)
        return false;
    SleepMilliseconds(m_impl->m_between_write_and_read_pause);
    // If the port closed during the pause, transfer returns without setting got; clearing it keeps
    // the command's byte count from passing for reply bytes.
    got = 0;
    return m_impl->transfer(
               SDeviceImpl::Direction::Read, static_cast<uint8_t*>(reply), replySize, got, stopwatch)
        && got == replySize;
}

bool SDevice::requestOnEndPointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
{
    return m_impl && m_impl->hasOpenPort()
        && m_impl->m_port->requestOnEndpointZero(
            bmRequestType, bRequest, wValue, wIndex, data, wLength, done, timeoutMs);
}

bool SDevice::getLocalIpAddress(TKFString& address) const
{
    return m_impl && m_impl->hasOpenPort() && m_impl->m_port->getLocalIpAddress(address);
}

bool SDevice::getLocalIpAddress(ISDevicePort::IPv4Address& address) const
{
    return m_impl && m_impl->hasOpenPort() && m_impl->m_port->getLocalIpAddress(address);
}

bool SDevice::getLocalIpAddress(ISDevicePort::IPv6Address& address) const
{
    return m_impl && m_impl->hasOpenPort() && m_impl->m_port->getLocalIpAddress(address);
}

} // namespace KorvaneFramework::Common
