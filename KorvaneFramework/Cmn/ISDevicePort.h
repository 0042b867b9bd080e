#pragma once

#include "KorvaneFramework/Cmn/SStaticBuffer.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Common {

// The one contract every transport to a device implements (USB, TCP, UDP, paired UDP). Every call blocks
// for at most its time-out (milliseconds) and reports by its result; an operation a transport does not have
// answers false. Counts are bytes. A port is made closed by its description's createPort, belongs to whoever
// asked for it and to one thread at a time, and ends with releasePort (or the description's deletePort).
class ISDevicePort
{
public:
    using IPv4Address = SStaticBuffer<unsigned char, 4>;
    using IPv6Address = SStaticBuffer<unsigned char, 16>;

    // Closes what the port holds.
    virtual ~ISDevicePort() = default;

    // close, then the port destroys itself; answers what close answered. A port owned by another port
    // refuses, answers false and stays.
    virtual bool releasePort() = 0;
    // True when the channel is open afterwards; an open port answers true at once.
    virtual bool open() = 0;
    virtual bool isOpened() const = 0;
    // Sends up to size bytes; done receives the count this call sent (see each port for how much one call
    // moves).
    virtual bool write(const void* data, uint32_t size, uint32_t& done, uint32_t timeoutMs) = 0;
    // Receives up to size bytes; done receives the count.
    virtual bool read(void* buffer, uint32_t size, uint32_t& done, uint32_t timeoutMs) = 0;
    // Drops what the port read ahead.
    virtual bool resetReadBuffer() = 0;
    // One USB control transfer; done receives the bytes of the data stage.
    virtual bool requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
        uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
        = 0;
    // True when the channel is closed afterwards, also when it was.
    virtual bool close() = 0;
    // The local address of the connection: as numeric text, as the 4 bytes of an IPv4 address, as the 16
    // bytes of an IPv6 address.
    virtual bool getLocalIpAddress(TKFString& address) const = 0;
    virtual bool getLocalIpAddress(IPv4Address& address) const = 0;
    virtual bool getLocalIpAddress(IPv6Address& address) const = 0;
};

} // namespace KorvaneFramework::Common
