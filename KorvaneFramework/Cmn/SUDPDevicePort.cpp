#include "KorvaneFramework/Cmn/SUDPDevicePort.h"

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

SUDPDevicePort::SUDPDevicePort(const SUDPDeviceInfo& info) : m_info(info)
{ }

SUDPDevicePort::~SUDPDevicePort()
{
    close();
}

bool SUDPDevicePort::releasePort()
{
    const bool closed = close();
    delete this;
    return closed;
}

bool SUDPDevicePort::open()
{
    if (isOpened()) {
        logger().formattedReport("SUCCESS: SUDPDevicePort::open (already open)");
        return true;
    }
    if (m_info.m_ip_address.empty()) {
        logger().formattedReport("ERROR: SUDPDevicePort::open (ip address wrong)");
        return false;
    }
    const char* address = m_info.m_ip_address.c_str();
    if (!m_socket.createUDP(address)) {
        logger().formattedReport("ERROR: SUDPDevicePort::open (create socket)");
        return false;
    }
    if (!m_socket.bind(nullptr, m_info.m_local_port)) {
        m_socket.destroy();
        return false;
    }
    logger().formattedReport("CONECTING: SUDPDevicePort::open (address = '%ts : %d' timeout = %u) ...",
        address, int(m_info.m_port), m_info.m_connect_timeout);
    const bool connected = m_info.m_connect_timeout != 0
        ? m_socket.connectTimeout(address, m_info.m_port, m_info.m_connect_timeout)
        : m_socket.connect(address, m_info.m_port);
    if (!connected) {
        logger().formattedReport("ERROR: SUDPDevicePort::open (connect)");
        m_socket.destroy();
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPDevicePort::open");
    return true;
}

bool SUDPDevicePort::isOpened() const
{
    return m_socket.isCreated();
}

bool SUDPDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t /*timeoutMs*/)
{
    logger().formattedReport("SUDPDevicePort::write size: %u", size);
    if (!isOpened()) {
        logger().formattedReport("ERROR: SUDPDevicePort::write (port isn't opened)");
        return false;
    }
    if (!m_socket.send(data, size, done)) {
        logger().formattedReport("ERROR: SUDPDevicePort::write");
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPDevicePort::write");
    return true;
}

bool SUDPDevicePort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    if (!isOpened()) {
        logger().formattedReport("ERROR: SUDPDevicePort::read (port isn't opened)");
        return false;
    }
    if (!m_socket.receiveTimeout(buffer, size, done, timeoutMs)) {
        logger().formattedReport("ERROR: SUDPDevicePort::read");
        return false;
    }
    logger().formattedReport("SUDPDevicePort::read size: %u", done);
    logger().formattedReport("SUCCESS: SUDPDevicePort::read");
    return true;
}

bool SUDPDevicePort::resetReadBuffer()
{
    return true;
}

bool SUDPDevicePort::requestOnEndpointZero(
    uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t)
{
    logger().formattedReport("NOT SUPPORTED: SUDPDevicePort::requestOnEndpointZero");
    return false;
}

bool SUDPDevicePort::close()
{
    if (!isOpened()) {
        logger().formattedReport("SUCCESS: SUDPDevicePort::close (already close)");
        return true;
    }
    if (!m_socket.destroy()) {
        logger().formattedReport("ERROR: SUDPDevicePort::close (don't destroy socket)");
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPDevicePort::close");
    return true;
}

bool SUDPDevicePort::getLocalIpAddress(TKFString& address) const
{
    return isOpened() && SNetPortAddress::text(m_socket, address);
}

bool SUDPDevicePort::getLocalIpAddress(IPv4Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

bool SUDPDevicePort::getLocalIpAddress(IPv6Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_socket, address);
}

bool SUDPDevicePort::broadcastSend(const void* data, uint32_t size, uint32_t& sent) const
{
    return isOpened() && m_socket.prepare2Broadcasting() && m_socket.send(data, size, sent);
}

bool SUDPDevicePort::getLocalAddressAndPort(TKFString& address, uint16_t& port) const
{
    NetSDK::SSocket::SSocketFamily family = 0;
    SDynamicBuffer<unsigned char> bytes;
    uint32_t scope = 0;
    return isOpened() && m_socket.getLocalIpAddressInfo(family, bytes, scope, address, port);
}

} // namespace KorvaneFramework::Common::Net
