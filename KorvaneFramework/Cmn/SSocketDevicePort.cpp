/*
 * Supplies the steps that device ports on a single socket share: a staged open, logging round a
 * write, one bounded read and closing. An open runs beginOpen(), goes on only when that gives no
 * answer, and uses connectSocket() when a connection is wanted. Whether the port is open is not
 * stored separately but read from m_socket, so destroying the socket closes the port.
 */
#include "KorvaneFramework/Cmn/SSocketDevicePort.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SNetPortAddress.h"

namespace KorvaneFramework::Common::Net {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_CMN_NET);
}

} // namespace

// Only the pointer is kept, and close() still logs it during destruction, so the text must outlive
// the object; a string literal does.
SSocketDevicePort::SSocketDevicePort(const char* name) : m_name(name)
{ }

// The subclass part is already gone here, so this runs the close() of this class and not an
// override.
SSocketDevicePort::~SSocketDevicePort()
{
    close();
}

// The port must have been created with new and must not be touched afterwards. The outcome is
// saved first because the object is deleted even when closing failed.
bool SSocketDevicePort::releasePort()
{
    const bool closed = close();
    delete this;
    return closed;
}

bool SSocketDevicePort::isOpened() const
{
    return m_socket.isCreated();
}

bool SSocketDevicePort::connectSocket(const char* address, uint16_t port, uint32_t timeoutMs)
{
    logger().formattedReport(
        "CONECTING: %s::open (address = '%ts : %d' timeout = %u) ...", m_name, address, int(port), timeoutMs);
    // A time-out of 0 selects the blocking connect, as connectTimeout() would take it as no
    // waiting time at all.
    const bool connected = timeoutMs != 0 ? m_socket.connectTimeout(address, port, timeoutMs)
                                          : m_socket.connect(address, port);
    if (!connected) {
        logger().formattedReport("ERROR: %s::open (connect)", m_name);
        // Without this isOpened() would stay true, and the next beginOpen() would report an
        // unconnected port as already open.
        m_socket.destroy();
        return false;
    }
    logger().formattedReport("SUCCESS: %s::open", m_name);
    return true;
}

std::optional<bool> SSocketDevicePort::beginOpen(const TKFString& address, bool udp)
{
    // The address is not compared: an open port answers true even when another address is asked
    // for.
    if (isOpened()) {
        logger().formattedReport("SUCCESS: %s::open (already open)", m_name);
        return true;
    }
    if (address.empty()) {
        logger().formattedReport("ERROR: %s::open (ip address wrong)", m_name);
        return false;
    }
    if (!(udp ? m_socket.createUDP(address.c_str()) : m_socket.createTCP(address.c_str()))) {
        logger().formattedReport("ERROR: %s::open (create socket)", m_name);
        return false;
    }
    return std::nullopt;
}

bool SSocketDevicePort::beginWrite(uint32_t size) const
{
    logger().formattedReport("%s::write size: %u", m_name, size);
    if (!isOpened()) {
        logger().formattedReport("ERROR: %s::write (port isn't opened)", m_name);
        return false;
    }
    return true;
}

bool SSocketDevicePort::endWrite(bool sent) const
{
    logger().formattedReport(sent ? "SUCCESS: %s::write" : "ERROR: %s::write", m_name);
    return sent;
}

bool SSocketDevicePort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    if (!isOpened()) {
        logger().formattedReport("ERROR: %s::read (port isn't opened)", m_name);
        return false;
    }
    // A time-out, a closed connection and a failure look the same to the caller, and the port
    // stays open after each.
    if (!m_socket.receiveTimeout(buffer, size, done, timeoutMs)) {
        logger().formattedReport("ERROR: %s::read", m_name);
        return false;
    }
    logger().formattedReport("%s::read size: %u", m_name, done);
    logger().formattedReport("SUCCESS: %s::read", m_name);
    return true;
}

bool SSocketDevicePort::resetReadBuffer()
{
    // This class holds no received bytes of its own; data waiting in the system stays there for
    // the next read.
    return true;
}

bool SSocketDevicePort::requestOnEndpointZero(
    uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t)
{
    logger().formattedReport("NOT SUPPORTED: %s::requestOnEndpointZero", m_name);
    return false;
}

bool SSocketDevicePort::close()
{
    // Closing twice counts as success, which lets the destructor run after an explicit close().
    if (!isOpened()) {
        logger().formattedReport("SUCCESS: %s::close (already close)", m_name);
        return true;
    }
    if (!m_socket.destroy()) {
        logger().formattedReport("ERROR: %s::close (don't destroy socket)", m_name);
        return false;
    }
    logger().formattedReport("SUCCESS: %s::close", m_name);
    return true;
}

bool SSocketDevicePort::getLocalIpAddress(TKFString& address) const
{
    return isOpened() && SNetPortAddress::text(m_socket, address);
}

bool SSocketDevicePort::getLocalIpAddress(IPv4Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

bool SSocketDevicePort::getLocalIpAddress(IPv6Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

} // namespace KorvaneFramework::Common::Net
