#include "KorvaneFramework/Cmn/STCPDevicePort.h"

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

STCPDevicePort::STCPDevicePort(const STCPDeviceInfo& info) : m_info(info)
{ }

STCPDevicePort::~STCPDevicePort()
{
    close();
}

bool STCPDevicePort::releasePort()
{
    const bool closed = close();
    delete this;
    return closed;
}

bool STCPDevicePort::open()
{
    if (isOpened()) {
        logger().formattedReport("SUCCESS: STCPDevicePort::open (already open)");
        return true;
    }
    if (m_info.m_ip_address.empty()) {
        logger().formattedReport("ERROR: STCPDevicePort::open (ip address wrong)");
        return false;
    }
    const char* address = m_info.m_ip_address.c_str();
    if (!m_socket.createTCP(address)) {
        logger().formattedReport("ERROR: STCPDevicePort::open (create socket)");
        return false;
    }
    logger().formattedReport("CONECTING: STCPDevicePort::open (address = '%ts : %d' timeout = %u) ...",
        address, int(m_info.m_port), m_info.m_connect_timeout);
    const bool connected = m_info.m_connect_timeout != 0
        ? m_socket.connectTimeout(address, m_info.m_port, m_info.m_connect_timeout)
        : m_socket.connect(address, m_info.m_port);
    if (!connected) {
        logger().formattedReport("ERROR: STCPDevicePort::open (connect)");
        m_socket.destroy();
        return false;
    }
    logger().formattedReport("SUCCESS: STCPDevicePort::open");
    return true;
}

bool STCPDevicePort::isOpened() const
{
    return m_socket.isCreated();
}

bool STCPDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    logger().formattedReport("STCPDevicePort::write size: %u", size);
    if (!isOpened()) {
        logger().formattedReport("ERROR: STCPDevicePort::write (port isn't opened)");
        return false;
    }
    if (!m_socket.sendTimeout(data, size, done, timeoutMs)) {
        logger().formattedReport("ERROR: STCPDevicePort::write");
        return false;
    }
    logger().formattedReport("SUCCESS: STCPDevicePort::write");
    return true;
}

bool STCPDevicePort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    if (!isOpened()) {
        logger().formattedReport("ERROR: STCPDevicePort::read (port isn't opened)");
        return false;
    }
    if (!m_socket.receiveTimeout(buffer, size, done, timeoutMs)) {
        logger().formattedReport("ERROR: STCPDevicePort::read");
        return false;
    }
    logger().formattedReport("STCPDevicePort::read size: %u", done);
    logger().formattedReport("SUCCESS: STCPDevicePort::read");
    return true;
}

bool STCPDevicePort::resetReadBuffer()
{
    return true;
}

bool STCPDevicePort::requestOnEndpointZero(
    uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t)
{
    logger().formattedReport("NOT SUPPORTED: STCPDevicePort::requestOnEndpointZero");
    return false;
}

bool STCPDevicePort::close()
{
    if (!isOpened()) {
        logger().formattedReport("SUCCESS: STCPDevicePort::close (already close)");
        return true;
    }
    if (!m_socket.destroy()) {
        logger().formattedReport("ERROR: STCPDevicePort::close (don't destroy socket)");
        return false;
    }
    logger().formattedReport("SUCCESS: STCPDevicePort::close");
    return true;
}

bool STCPDevicePort::getLocalIpAddress(TKFString& address) const
{
    return isOpened() && SNetPortAddress::text(m_socket, address);
}

bool STCPDevicePort::getLocalIpAddress(IPv4Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

bool STCPDevicePort::getLocalIpAddress(IPv6Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

} // namespace KorvaneFramework::Common::Net
