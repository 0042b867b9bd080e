/*
 * Joins a bulk-pipe channel and an endpoint-zero channel into one port. The mode, copied at
 * construction, decides which channels open uses and what isOpened asks, while close looks at the
 * channels themselves. Both channels are built on the same description, so what endpoint zero
 * writes there about the device it found is in place when the pipes are opened after it. Transfers
 * are handed on without checking the mode here.
 */
#include "KorvaneFramework/Cmn/SUSBDevicePortImpl.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

// The endpoint-zero channel keeps a reference to info, so info must outlive this object. The mode
// is a copy: changing it in info later does not change which channels are used.
SUSBDevicePortImpl::SUSBDevicePortImpl(SUSBDeviceInfo& info)
    : m_port_mode(info.m_port_mode), m_io_type(info.m_io_type), m_pipes_port(info), m_epz_port(info)
{
    SUSBHelper::logger().formattedReport(
        "SUSBDevicePortImpl::SUSBDevicePortImpl - initialize m_pipes_port and m_epz_port (%ts)",
        portModeName(m_port_mode));
}

SUSBDevicePortImpl::~SUSBDevicePortImpl()
{
    close();
}

const char* SUSBDevicePortImpl::portModeName(int32_t mode)
{
    switch (mode) {
    case kPortModeOnlyPipes:
        return "OnlyPipes";
    case kPortModeOnlyEPZ:
        return "OnlyEPZ";
    case kPortModePipesAndEPZ:
        return "PipesAndEPZ";
    default:
        return "UNKNOWN!";
    }
}

bool SUSBDevicePortImpl::isOpened() const
{
    switch (m_port_mode) {
    case kPortModeOnlyPipes:
        return m_pipes_port.isOpened();
    case kPortModeOnlyEPZ:
        return m_epz_port.isOpened();
    // With both channels wanted, one alone does not count: a port with only endpoint zero open
    // answers false.
    case kPortModePipesAndEPZ:
        return m_pipes_port.isOpened() && m_epz_port.isOpened();
    default:
        return true;
    }
}

bool SUSBDevicePortImpl::open()
{
    const auto& log = SUSBHelper::logger();
    if (isOpened()) {
        log.formattedReport("SUCCESS: SUSBDevicePortImpl::open (already open)");
        return true;
    }
    // OnlyEPZ sets just withEPZ, OnlyPipes just withPipes and PipesAndEPZ both, so each channel
    // below is opened only when the mode asks for it.
    const bool withEPZ = m_port_mode == kPortModeOnlyEPZ || m_port_mode == kPortModePipesAndEPZ;
    const bool withPipes = m_port_mode == kPortModeOnlyPipes || m_port_mode == kPortModePipesAndEPZ;
    // Endpoint zero goes first. Its search fills the shared description with the found device's
    // values, which narrows a later search on the same description to that device.
    if (withEPZ && !m_epz_port.open()) {
        log.formattedReport("ERROR: SUSBDevicePortImpl::open (don't open EP0 port)");
        return false;
    }
    if (withPipes && !m_pipes_port.open()) {
        log.formattedReport("ERROR: SUSBDevicePortImpl::open (don't open pipes port)");
        // Gives back the channel opened a moment ago, so that a failed open does not keep a device
        // handle.
        if (withEPZ)
            m_epz_port.close();
        return false;
    }
    log.formattedReport("SUCCESS: SUSBDevicePortImpl::open");
    return true;
}

bool SUSBDevicePortImpl::close()
{
    const auto& log = SUSBHelper::logger();
    // Asks the channels and not isOpened(), which in PipesAndEPZ mode is also false when just one
    // channel is open and still has to be closed.
    if (!m_pipes_port.isOpened() && !m_epz_port.isOpened()) {
        log.formattedReport("SUCCESS: SUSBDevicePortImpl::close (already close)");
        return true;
    }
    if (m_pipes_port.close()) {
        log.formattedReport(
            "SUCCESS: SUSBDevicePortImpl::close - m_pipes_port closed, trying close m_epz_port(?)");
        if (m_epz_port.close()) {
            log.formattedReport("SUCCESS: SUSBDevicePortImpl::close");
            return true;
        }
        log.formattedReport("ERROR: SUSBDevicePortImpl::close (EP0 port don't close first time)");
        return false;
    }
    log.formattedReport("ERROR: SUSBDevicePortImpl::close (pipes port don't close)");
    // Endpoint zero is closed even though the pipes failed, so its handle is not held on to. The
    // result stays false whatever this second close answers.
    if (!m_epz_port.close())
        log.formattedReport("ERROR: SUSBDevicePortImpl::close (EP0 port don't close second time)");
    log.formattedReport("ERROR: SUSBDevicePortImpl::close (return false)");
    return false;
}

// Ports log byte counts only: a settings document may carry a device login.
bool SUSBDevicePortImpl::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    const auto& log = SUSBHelper::logger();
    log.formattedReport("SUSBDevicePortImpl::write buffer: %d bytes...", int(size));
    if (m_pipes_port.write(data, size, done, timeoutMs)) {
        log.formattedReport("SUCCESS: SUSBDevicePortImpl::write");
        return true;
    }
    log.formattedReport("ERROR: SUSBDevicePortImpl::write");
    return false;
}

bool SUSBDevicePortImpl::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    const auto& log = SUSBHelper::logger();
    if (m_pipes_port.read(buffer, size, done, timeoutMs)) {
        log.formattedReport("SUSBDevicePortImpl::read buffer: %d bytes...", int(done));
        return true;
    }
    log.formattedReport("ERROR: SUSBDevicePortImpl::read");
    return false;
}

bool SUSBDevicePortImpl::resetReadBuffer()
{
    // Both calls run before the && so that a failure on the pipes cannot skip the other channel.
    // Endpoint zero always answers true here, so the pipes decide the result.
    const bool pipes = m_pipes_port.resetReadBuffer();
    const bool epz = m_epz_port.resetReadBuffer();
    return pipes && epz;
}

// Needs endpoint zero open, so it fails in OnlyPipes mode. A request that moves no data bytes also
// ends in the error branch, because the channel answers true only when done is above zero.
bool SUSBDevicePortImpl::requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
{
    const auto& log = SUSBHelper::logger();
    log.formattedReport("SUSBDevicePortImpl::requestOnEndpointZero send <%02x %02x %04x %04x> ...",
        unsigned(bmRequestType), unsigned(bRequest), unsigned(wValue), unsigned(wIndex));
    if (m_epz_port.requestOnEndpointZero(
            bmRequestType, bRequest, wValue, wIndex, data, wLength, done, timeoutMs)) {
        log.formattedReport("SUSBDevicePortImpl::requestOnEndpointZero recieved: %d bytes...", int(done));
        log.formattedReport("SUCCESS: SUSBDevicePortImpl::requestOnEndpointZero");
        return true;
    }
    log.formattedReport("ERROR: SUSBDevicePortImpl::requestOnEndpointZero");
    return false;
}

// Refuses and deletes nothing: the outer port holds this object in a unique_ptr, and a delete here
// would free it twice.
bool SUSBDevicePortImpl::releasePort()
{
    SUSBHelper::logger().formattedReport("NOT SUPPORTED: SUSBDevicePortImpl::releasePort");
    return false;
}

bool SUSBDevicePortImpl::localAddressNotSupported() const
{
    SUSBHelper::logger().formattedReport("NOT SUPPORTED: SUSBDevicePortImpl::getLocalIpAddress");
    return false;
}

bool SUSBDevicePortImpl::getLocalIpAddress(TKFString&) const
{
    return localAddressNotSupported();
}

bool SUSBDevicePortImpl::getLocalIpAddress(IPv4Address&) const
{
    return localAddressNotSupported();
}

bool SUSBDevicePortImpl::getLocalIpAddress(IPv6Address&) const
{
    return localAddressNotSupported();
}

} // namespace KorvaneFramework::Common::USB
