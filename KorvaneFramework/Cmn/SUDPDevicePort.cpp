/*
 * Sends datagrams through one UDP socket that open binds first and then connects, so that send
 * needs no address.
 */
#include "KorvaneFramework/Cmn/SUDPDevicePort.h"

namespace KorvaneFramework::Common::Net {

SUDPDevicePort::SUDPDevicePort(const SUDPDeviceInfo& info) : SSocketDevicePort("SUDPDevicePort"), m_info(info)
{ }

bool SUDPDevicePort::open()
{
    if (const std::optional<bool> decided = beginOpen(m_info.m_ip_address, true))
        return *decided;
    const char* address = m_info.m_ip_address.c_str();
    // Binding must come before connecting, which would otherwise settle the local port by itself.
    if (!m_socket.bind(nullptr, m_info.m_local_port)) {
        // Without this a failed open would leave an unbound socket behind.
        m_socket.destroy();
        return false;
    }
    return connectSocket(address, m_info.m_port, m_info.m_connect_timeout);
}

bool SUDPDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t /*timeoutMs*/)
{
    // The time-out plays no part here: the datagram goes out in a plain send.
    return beginWrite(size) && endWrite(m_socket.send(data, size, done));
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
    // Family, raw bytes and scope are required by the call and then dropped.
    return isOpened() && m_socket.getLocalIpAddressInfo(family, bytes, scope, address, port);
}

} // namespace KorvaneFramework::Common::Net
