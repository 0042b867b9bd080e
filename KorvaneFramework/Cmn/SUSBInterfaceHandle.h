#pragma once

#include "KorvaneFramework/Cmn/SUSBService.h"

#include <memory>
#include <optional>
#include <string>

namespace KorvaneFramework::Common::USB {

// The handle of one interface of a USB device: its descriptor, control requests addressed through it, and
// its pipes. Pipes are numbered from 1 in the order of the interface's endpoints. The device is opened
// through the back end when a request needs it; open claims the interface (a kernel driver that holds it is
// set aside and given back by close) and close releases it. Closed with the handle.
class SUSBInterfaceHandle
{
public:
    explicit SUSBInterfaceHandle(SUSBService service);
    ~SUSBInterfaceHandle();
    SUSBInterfaceHandle(const SUSBInterfaceHandle&) = delete;
    SUSBInterfaceHandle& operator=(const SUSBInterfaceHandle&) = delete;

    const SUSBService& service() const { return m_service; }
    uint8_t getInterfaceClass() const { return m_interface.interfaceClass; }
    uint8_t getConfigurationValue() const { return m_interface.configurationValue; }
    uint8_t getInterfaceNumber() const { return m_interface.number; }
    uint8_t getAlternateSetting() const { return m_interface.alternateSetting; }
    uint8_t getNumEndpoints() const { return uint8_t(m_interface.endpoints.size()); }
    // Direction (1 in, 0 out), transfer type and largest packet of pipe 1 to getNumEndpoints().
    bool getPipeProperties(
        uint8_t pipe, uint8_t& direction, uint8_t& transferType, uint16_t& maxPacketSize) const;

    // The device ID that the system already read from this interface, if any.
    std::optional<std::string> systemDeviceId() const;
    // One control request on endpoint zero; done receives the bytes of the data stage.
    int controlRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, void* data,
        uint16_t wLength, uint32_t timeout, uint32_t& done);

    // Claims the interface for this program; refused at once when another program holds it.
    int open();
    // Releases the interface; kIOReturnNoDevice when the device has gone.
    int close();
    bool isOpen() const { return m_claimed; }
    // One transfer on a pipe of the claimed interface: blocking, or asynchronous with events handled on the
    // calling thread (a time-out cancels it and waits for the cancellation).
    int readPipe(uint8_t pipe, void* data, uint32_t size, uint32_t timeout, uint32_t& done);
    int writePipe(uint8_t pipe, const void* data, uint32_t size, uint32_t timeout, uint32_t& done);
    int readPipeAsync(uint8_t pipe, void* data, uint32_t size, uint32_t timeout, uint32_t& done);
    int writePipeAsync(uint8_t pipe, const void* data, uint32_t size, uint32_t timeout, uint32_t& done);

private:
    int ensureDevice();
    int transfer(
        uint8_t pipe, bool in, bool async, void* data, uint32_t size, uint32_t timeout, uint32_t& done);

    SUSBService m_service;
    SUSBInterfaceEntry m_interface;
    std::unique_ptr<ISUSBDeviceHandle> m_handle;
    bool m_claimed = false;
};

} // namespace KorvaneFramework::Common::USB
