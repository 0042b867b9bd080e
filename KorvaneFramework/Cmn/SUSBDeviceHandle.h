#pragma once

#include "KorvaneFramework/Cmn/SUSBService.h"

#include <memory>
#include <vector>

namespace KorvaneFramework::Common::USB {

// The handle of one USB device: its configurations, its interfaces and requests on its endpoint zero. The
// device itself is opened through the back end on the first request (or by open) and closed with the handle;
// opening never resets the device.
class SUSBDeviceHandle
{
public:
    explicit SUSBDeviceHandle(SUSBService service);

    const SUSBService& service() const { return m_service; }
    // Opens the device for requests; a result code.
    int open();
    int close();
    bool isOpen() const { return m_handle != nullptr; }

    uint8_t getNumberOfConfigurations() const;
    // The value of the first configuration, from its interfaces (1 when it lists none).
    uint8_t getFirstConfigurationValue() const;
    // The active configuration's value, 0 when unconfigured.
    int getConfiguration(int& value);
    int setConfiguration(int value);
    // One control request on endpoint zero; done receives the bytes of the data stage.
    int deviceRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, void* data,
        uint16_t wLength, uint32_t timeout, uint32_t& done);
    // The device's interfaces, in their order.
    std::vector<SUSBService> interfaces() const;

private:
    SUSBService m_service;
    std::unique_ptr<ISUSBDeviceHandle> m_handle;
};

} // namespace KorvaneFramework::Common::USB
