#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SSocket.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"

namespace KorvaneFramework::Common::Net {

// A TCP stream to the description's address and port. Logs under "KF_CMN_NET", with byte counts only: what
// goes to a device can carry logins and address-book records.
class STCPDevicePort : public ISDevicePort
{
public:
    explicit STCPDevicePort(const STCPDeviceInfo& info);
    ~STCPDevicePort() override;

    bool releasePort() override;
    // Connects within the description's connect time-out (0: a blocking connect).
    bool open() override;
    bool isOpened() const override;
    // Every byte within the time-out (0: only what the system takes without waiting); done receives what
    // went out, also on failure.
    bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    // One wait of at most the time-out and one receive: whatever arrived, at most size bytes. False for a
    // time-out of 0, when nothing came, or when the device closed the connection.
    bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) override;
    bool resetReadBuffer() override;
    bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
        void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs) override;
    bool close() override;
    bool getLocalIpAddress(TKFString& address) const override;
    bool getLocalIpAddress(IPv4Address& address) const override;
    bool getLocalIpAddress(IPv6Address& address) const override;

private:
    STCPDeviceInfo m_info;
    NetSDK::SSocket m_socket;
};

} // namespace KorvaneFramework::Common::Net
