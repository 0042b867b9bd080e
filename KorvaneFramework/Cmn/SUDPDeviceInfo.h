#pragma once

#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

#include <cstdint>

namespace KorvaneFramework::Common::Net {

class SUDPDevicePort;

// A device reached by a connected UDP socket bound to m_local_port (0: any).
class SUDPDeviceInfo : public SNetDeviceInfo
{
public:
    explicit SUDPDeviceInfo(const SNetDeviceInfo& device, uint16_t localPort = 0);
    SUDPDeviceInfo(const SUDPDeviceInfo&) = default;
    SUDPDeviceInfo& operator=(const SUDPDeviceInfo&) = default;

    // A new SUDPDevicePort.
    ISDevicePort* createPort() const override;
    void deletePort(ISDevicePort* port) const override;
    SUDPDevicePort* createSUDPDevicePort() const;

    uint16_t m_local_port = 0;
};

} // namespace KorvaneFramework::Common::Net
