/*
 * Carries an exchange with one device over two connected UDP sockets, one per direction. open
 * builds the outgoing socket and then the incoming one through openSocket, and a failure of either
 * takes both down. Writes and broadcasts use m_outgoing and reads use m_incoming, but each first
 * asks isOpened, so half a pair carries no traffic. close, which the destructor also runs,
 * destroys both sockets.
 */
#include "KorvaneFramework/Cmn/SUDPPairDevicePort.h"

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

SUDPPairDevicePort::SUDPPairDevicePort(const SUDPPairDeviceInfo& info) : m_info(info)
{ }

SUDPPairDevicePort::~SUDPPairDevicePort()
{
    // A virtual call in a destructor runs this class's own close, not an override in a derived
    // class, whose part is already destroyed by then.
    close();
}

bool SUDPPairDevicePort::releasePort()
{
    // The result is kept in a local because no member may be touched after delete this. The port
    // must have come from new, and the caller's pointer is dead afterwards.
    const bool closed = close();
    delete this;
    return closed;
}

// A false return can leave the socket created but not connected; open does the clean-up for both
// sockets.
bool SUDPPairDevicePort::openSocket(
    NetSDK::SSocket& socket, const char* role, uint16_t localPort, uint16_t remotePort)
{
    const char* address = m_info.m_ip_address.c_str();
    if (!socket.createUDP(address)) {
        logger().formattedReport(
            "ERROR: SUDPPairDevicePort::open (create %ts socket, ip = '%ts')", role, address);
        return false;
    }
    // Binding comes before connecting, which would otherwise settle the local port by itself. A
    // localPort of 0 lets the system choose one.
    if (!socket.bind(nullptr, localPort)) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::open (bind %ts socket)", role);
        return false;
    }
    logger().formattedReport(
        "CONECTING: SUDPPairDevicePort::open (connecting %ts socket to '%ts:%d', timeout = %u) ...", role,
        address, int(remotePort), m_info.m_connect_timeout);
    // Connecting a UDP socket sends nothing to the device: it sets the peer for send and keeps out
    // datagrams from other senders. Success therefore does not show that the device is there.
    const bool connected = m_info.m_connect_timeout != 0
        ? socket.connectTimeout(address, remotePort, m_info.m_connect_timeout)
        : socket.connect(address, remotePort);
    if (!connected) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::open (connect %ts socket)", role);
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPPairDevicePort::open");
    return true;
}

bool SUDPPairDevicePort::open()
{
    if (isOpened()) {
        logger().formattedReport("SUCCESS: SUDPPairDevicePort::open (already open)");
        return true;
    }
    if (m_info.m_ip_address.empty()) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::open (ip address wrong)");
        return false;
    }
    // With m_port 9100, m_outgoing_local_port 0, m_local_port 5000 and m_incoming_remote_port
    // 9101, requests leave from a port the system picks for 9100, and reads on 5000 take datagrams
    // from 9101.
    if (openSocket(m_outgoing, "outgoing", m_info.m_outgoing_local_port, m_info.m_port)
        && openSocket(m_incoming, "incoming", m_info.m_local_port, m_info.m_incoming_remote_port))
        return true;
    // The outgoing socket may be fully connected when the incoming one fails, and either may have
    // failed after its creation, so both are destroyed.
    m_outgoing.destroy();
    m_incoming.destroy();
    return false;
}

bool SUDPPairDevicePort::isOpened() const
{
    return m_incoming.isCreated() && m_outgoing.isCreated();
}

bool SUDPPairDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t /*timeoutMs*/)
{
    logger().formattedReport("SUDPPairDevicePort::write size: %u", size);
    if (!isOpened()) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::write (port isn't opened)");
        return false;
    }
    if (!m_outgoing.send(data, size, done)) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::write");
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPPairDevicePort::write");
    return true;
}

bool SUDPPairDevicePort::read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    if (!isOpened()) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::read (port isn't opened)");
        return false;
    }
    if (!m_incoming.receiveTimeout(buffer, size, done, timeoutMs)) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::read");
        return false;
    }
    logger().formattedReport("SUDPPairDevicePort::read size: %u", done);
    logger().formattedReport("SUCCESS: SUDPPairDevicePort::read");
    return true;
}

// This class holds no read buffer, so there is nothing to empty; datagrams already queued in the
// incoming socket stay there for the next read.
bool SUDPPairDevicePort::resetReadBuffer()
{
    return true;
}

bool SUDPPairDevicePort::requestOnEndpointZero(
    uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t)
{
    logger().formattedReport("NOT SUPPORTED: SUDPPairDevicePort::requestOnEndpointZero");
    return false;
}

bool SUDPPairDevicePort::close()
{
    const bool outgoing = m_outgoing.destroy();
    if (!outgoing)
        logger().formattedReport("ERROR: SUDPPairDevicePort::close (outgoing socket destroy)");
    // Runs even when the outgoing socket failed to close; joining the two calls with && would skip
    // it then.
    const bool incoming = m_incoming.destroy();
    if (!incoming)
        logger().formattedReport("ERROR: SUDPPairDevicePort::close (incoming socket destroy)");
    if (outgoing && incoming)
        logger().formattedReport("SUCCESS: SUDPPairDevicePort::close");
    return outgoing && incoming;
}

bool SUDPPairDevicePort::getLocalIpAddress(TKFString& address) const
{
    return isOpened() && SNetPortAddress::text(m_outgoing, address);
}

bool SUDPPairDevicePort::getLocalIpAddress(IPv4Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_outgoing, address);
}

bool SUDPPairDevicePort::getLocalIpAddress(IPv6Address& address) const
{
    return isOpened() && SNetPortAddress::bytes(m_outgoing, address);
}

bool SUDPPairDevicePort::broadcastSend(const void* data, uint32_t size, uint32_t& sent) const
{
    logger().formattedReport("SUDPPairDevicePort::broadcastSend size: %u", size);
    if (!isOpened()) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::broadcastSend (port isn't opened)");
        return false;
    }
    if (!m_outgoing.prepare2Broadcasting()) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::broadcastSend (prepare2Broadcasting failed)");
        return false;
    }
    if (!m_outgoing.send(data, size, sent)) {
        logger().formattedReport("ERROR: SUDPPairDevicePort::broadcastSend");
        return false;
    }
    logger().formattedReport("SUCCESS: SUDPPairDevicePort::broadcastSend");
    return true;
}

bool SUDPPairDevicePort::getLocalAddressAndPort(TKFString& address, uint16_t& port) const
{
    NetSDK::SSocket::SSocketFamily family = 0;
    SDynamicBuffer<unsigned char> bytes;
    uint32_t scope = 0;
    // The incoming socket is asked here, unlike in getLocalIpAddress, so the port returned is the
    // one on which reads arrive.
    return isOpened() && m_incoming.getLocalIpAddressInfo(family, bytes, scope, address, port);
}

} // namespace KorvaneFramework::Common::Net
