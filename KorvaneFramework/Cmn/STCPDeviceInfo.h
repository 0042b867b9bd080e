#pragma once

#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

namespace KorvaneFramework::Common::Net {

// A device reached by a TCP stream to m_ip_address, port m_port.
class STCPDeviceInfo : public SNetDeviceInfo
{
public:
    STCPDeviceInfo() = default;
    STCPDeviceInfo(const STypes::AChar* address, uint16_t port);
    STCPDeviceInfo(const STCPDeviceInfo&) = default;
    STCPDeviceInfo& operator=(const STCPDeviceInfo&) = default;

    // A new STCPDevicePort.
    ISDevicePort* createPort() const override;
    void deletePort(ISDevicePort* port) const override;
};

} // namespace KorvaneFramework::Common::Net
