#pragma once

#include "KorvaneFramework/Cmn/ISBufferSize.h"
#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"
#include "KorvaneFramework/Cmn/SUSBInterfaceHandle.h"

#include <memory>

namespace KorvaneFramework::Common::USB {

// What the synchronous and the asynchronous pipe ports share: finding the printer interface of the device
// that the description names, claiming it and its bulk pipes, and closing. Transfers are the subclasses'.
class SUSBBulkPipesPort : public ISDevicePort, public ISBufferSize
{
public:
    // The description is the owning port's copy; open fills it with the device's values.
    SUSBBulkPipesPort(SUSBDeviceInfo& info, const char* className);
    ~SUSBBulkPipesPort() override;

    bool releasePort() override { return false; }
    bool open() override;
    bool isOpened() const override { return m_interface != nullptr; }
    bool resetReadBuffer() override { return true; }
    bool requestOnEndpointZero(
        uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t&, uint32_t) override
    {
        return false;
    }
    bool close() override;
    bool getLocalIpAddress(TKFString&) const override { return false; }
    bool getLocalIpAddress(IPv4Address&) const override { return false; }
    bool getLocalIpAddress(IPv6Address&) const override { return false; }

protected:
    SUSBDeviceInfo& m_info;
    const char* m_class_name;
    std::unique_ptr<SUSBInterfaceHandle> m_interface;
    uint8_t m_in_pipe = 0;
    uint8_t m_out_pipe = 0;
    uint16_t m_in_packet_size = 0;
    uint16_t m_out_packet_size = 0;
};

} // namespace KorvaneFramework::Common::USB
