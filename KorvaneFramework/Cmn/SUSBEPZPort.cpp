/*
 * Finds the described device, opens it, makes sure it has an active configuration and then passes
 * control requests to it. The held handle is also the open flag, so it is set only as the last
 * step of open.
 */
#include "KorvaneFramework/Cmn/SUSBEPZPort.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::Common::USB {

bool SUSBEPZPort::open()
{
    if (isOpened())
        return true;
    const auto& log = SUSBHelper::logger();
    SUSBService service;
    // Writes the found device's values into the shared description, so opening again looks for
    // that same device.
    if (!SUSBHelper::findDevice(m_info, true, service)) {
        log.formattedReport("SUSBEPZPort::open - findDevice failed, false");
        return false;
    }
    std::unique_ptr<SUSBDeviceHandle> device;
    if (!SUSBHelper::extractDevice197(service, device)) {
        log.formattedReport("SUSBEPZPort::open - extractDevice197 failed, false");
        return false;
    }
    if (device->open() != kIOReturnSuccess) {
        log.formattedReport("SUSBEPZPort::open - USBDeviceOpen failed, false");
        return false;
    }
    if (!SUSBHelper::tryConfigureDevice(device.get())) {
        log.formattedReport("SUSBEPZPort::open - tryConfigureDevice failed, false");
        return false;
    }
    // On each earlier return the local handle is destroyed, which closes the device and leaves the
    // port closed.
    m_device = std::move(device);
    return true;
}

bool SUSBEPZPort::requestOnEndpointZero(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t& done, uint32_t timeoutMs)
{
    // On a closed port done is left as the caller set it.
    if (!isOpened())
        return false;
    done = 0;
    return SUSBHelper::requestOnEndpointZero(
        m_device.get(), bmRequestType, bRequest, wValue, wIndex, data, wLength, done, timeoutMs);
}

bool SUSBEPZPort::close()
{
    if (!isOpened())
        return true;
    m_device->close();
    // Dropping the handle is what makes isOpened() false and lets open search again.
    m_device.reset();
    return true;
}

} // namespace KorvaneFramework::Common::USB
