/*
 * Forwards the calls of the outer port to the body it owns, which does the real work. The
 * description is copied first and the body works on that copy by reference, so values found while
 * opening show up in deviceInfo(). Each forwarded call checks that there is a body and answers
 * false without one, and the destructor closes whatever is still open.
 */
#include "KorvaneFramework/Cmn/SUSBDevicePort.h"

#include "KorvaneFramework/Cmn/SUSBDevicePortImpl.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

// m_info is declared before m_impl, so it is complete when the body takes a reference to it and
// still exists while the body is destroyed.
SUSBDevicePort::SUSBDevicePort(const SUSBDeviceInfo& info)
    : m_info(info), m_impl(std::make_unique<SUSBDevicePortImpl>(m_info))
{ }

SUSBDevicePort::~SUSBDevicePort()
{
    close();
}

// Frees the port itself, so the port must come from new and must not be used or given to
// deletePort afterwards. The result is kept in a local because no member may be read after the
// delete.
bool SUSBDevicePort::releasePort()
{
    const bool closed = close();
    delete this;
    return closed;
}

bool SUSBDevicePort::open()
{
    return m_impl && m_impl->open();
}

bool SUSBDevicePort::isOpened() const
{
    return m_impl && m_impl->isOpened();
}

bool SUSBDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    return m_impl && m_impl->write(data, size, done, timeoutMs);
}

bool SUSBDevicePort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    return m_impl && m_impl->read(buffer, size, done, timeoutMs);
}

bool SUSBDevicePort::resetReadBuffer()
{
    return m_impl && m_impl->resetReadBuffer();
}

bool SUSBDevicePort::requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
{
    return m_impl
        && m_impl->requestOnEndpointZero(
            bmRequestType, bRequest, wValue, wIndex, data, wLength, done, timeoutMs);
}

bool SUSBDevicePort::close()
{
    if (!m_impl) {
        SUSBHelper::logger().formattedReport("ERROR: SUSBDevicePort::close (pointer to port is NULL)");
        return false;
    }
    if (!m_impl->isOpened()) {
        SUSBHelper::logger().formattedReport("SUCCESS: SUSBDevicePort::close (already close)");
        // A half-open body (the mode's second channel failed) still gives back what it holds.
        return m_impl->close();
    }
    return m_impl->close();
}

bool SUSBDevicePort::localAddressNotSupported() const
{
    SUSBHelper::logger().formattedReport("NOT SUPPORTED: SUSBDevicePort::getLocalIpAddress");
    return false;
}

bool SUSBDevicePort::getLocalIpAddress(TKFString&) const
{
    return localAddressNotSupported();
}

bool SUSBDevicePort::getLocalIpAddress(IPv4Address&) const
{
    return localAddressNotSupported();
}

bool SUSBDevicePort::getLocalIpAddress(IPv6Address&) const
{
    return localAddressNotSupported();
}

} // namespace KorvaneFramework::Common::USB
