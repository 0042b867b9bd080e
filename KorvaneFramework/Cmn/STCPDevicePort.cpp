#include "KorvaneFramework/Cmn/STCPDevicePort.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SLogger.h"

namespace KorvaneFramework::Common::Net {
namespace {

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_CMN_NET);
}

} // namespace

STCPDevicePort::STCPDevicePort(const STCPDeviceInfo& info) : SSocketDevicePort("STCPDevicePort"), m_info(info)
{ }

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
    return connectSocket(address, m_info.m_port, m_info.m_connect_timeout);
}

bool STCPDevicePort::write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs)
{
    return beginWrite(size) && endWrite(m_socket.sendTimeout(data, size, done, timeoutMs));
}

} // namespace KorvaneFramework::Common::Net
