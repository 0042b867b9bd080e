#pragma once

#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/SSocket.h"

#include <cstdint>
#include <optional>

namespace KorvaneFramework::Common::Net {

// What a port on one socket does whatever the socket's kind: reads, closing, the local address. The
// subclass opens the socket and writes on it. Log lines under "KF_CMN_NET" name the subclass, byte counts
// only: what goes to a device can carry logins and address-book records.
class SSocketDevicePort : public ISDevicePort
{
public:
    ~SSocketDevicePort() override;

    bool releasePort() override;
    bool isOpened() const override;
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

protected:
    // name: the subclass, as the log lines call it.
    explicit SSocketDevicePort(const char* name);
    // The start of open(), logged: true when the port is open already, false for an empty address or a
    // socket that cannot be made, and no answer once a TCP or UDP socket is made for the address.
    std::optional<bool> beginOpen(const TKFString& address, bool udp);

    // Connects the created socket within the time-out (0: a blocking connect); destroys it when that fails.
    bool connectSocket(const char* address, uint16_t port, uint32_t timeoutMs);
    // The start of write(): logs the size; false, logged, when the port is not open.
    bool beginWrite(uint32_t size) const;
    // The end of write(): logs the outcome and returns it.
    bool endWrite(bool sent) const;

    const char* const m_name;
    NetSDK::SSocket m_socket;
};

} // namespace KorvaneFramework::Common::Net
