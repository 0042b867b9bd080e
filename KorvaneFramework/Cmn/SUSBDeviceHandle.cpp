/*
 * Wraps one listed device and opens it through the USB back end when first needed. Configuration
 * calls and control requests each go through open, so callers need not open first, and a failed
 * open becomes their result. Counts and interface lists come from the listing and need no open
 * handle.
 */
#include "KorvaneFramework/Cmn/SUSBDeviceHandle.h"

#include "KorvaneFramework/Cmn/SUSBConstants.h"

namespace KorvaneFramework::Common::USB {

SUSBDeviceHandle::SUSBDeviceHandle(SUSBService service) : m_service(std::move(service))
{ }

int SUSBDeviceHandle::open()
{
    if (m_handle)
        return kIOReturnSuccess;
    if (!m_service)
        return kIOReturnNoDevice;
    // Preset to an error, so a null handle is still reported as a failure if the back end sets no
    // code.
    int result = kIOReturnError;
    m_handle = ISUSBBackend::instance().open(*m_service.device, result);
    return m_handle ? kIOReturnSuccess : result;
}

int SUSBDeviceHandle::close()
{
    // Does no harm when nothing is open; a later request opens the device afresh.
    m_handle.reset();
    return kIOReturnSuccess;
}

uint8_t SUSBDeviceHandle::getNumberOfConfigurations() const
{
    return m_service ? m_service.device->configurationCount : 0;
}

uint8_t SUSBDeviceHandle::getFirstConfigurationValue() const
{
    // Without a listed interface to take the value from, 1 is assumed.
    if (!m_service || m_service.device->interfaces.empty())
        return 1;
    return m_service.device->interfaces.front().configurationValue;
}

int SUSBDeviceHandle::getConfiguration(int& value)
{
    value = 0;
    const int opened = open();
    return opened == kIOReturnSuccess ? m_handle->getConfiguration(value) : opened;
}

int SUSBDeviceHandle::setConfiguration(int value)
{
    const int opened = open();
    return opened == kIOReturnSuccess ? m_handle->setConfiguration(value) : opened;
}

int SUSBDeviceHandle::deviceRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
    uint16_t wIndex, void* data, uint16_t wLength, uint32_t timeout, uint32_t& done)
{
    done = 0;
    const int opened = open();
    if (opened != kIOReturnSuccess)
        return opened;
    return m_handle->controlTransfer(
        bmRequestType, bRequest, wValue, wIndex, static_cast<uint8_t*>(data), wLength, timeout, done);
}

std::vector<SUSBService> SUSBDeviceHandle::interfaces() const
{
    std::vector<SUSBService> list;
    if (!m_service)
        return list;
    // A device with two interfaces gives two entries for the same device, with indexes 0 and 1.
    for (size_t i = 0; i < m_service.device->interfaces.size(); ++i)
        list.push_back({m_service.device, int(i)});
    return list;
}

} // namespace KorvaneFramework::Common::USB
