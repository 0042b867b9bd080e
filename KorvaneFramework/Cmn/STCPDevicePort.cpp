/*
 * Connects and writes a TCP stream, with the base class's begin and end steps around the socket
 * calls.
 */
#include "KorvaneFramework/Cmn/STCPDevicePort.h"


namespace KorvaneFramework::Common::Net {

STCPDevicePort::STCPDevicePort(const STCPDeviceInfo& info) : SSocketDevicePort("STCPDevicePort"), m_info(info)
{ }

bool STCPDevicePort::open()
{
    // A held value is already the result of open; only an empty optional leads on to the connect.
    if (const std::optional<bool> decided = beginOpen(m_info.m_ip_address, false))
        return *decided;
    return connectSocket(m_info.m_ip_address.c_str(), m_info.m_port, m_info.m_connect_timeout);
}

bool STCPDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    return beginWrite(size) && endWrite(m_socket.sendTimeout(data, size, done, timeoutMs));
}

} // namespace KorvaneFramework::Common::Net
