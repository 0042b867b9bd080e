/*
 * Opens one USB printer by serial number and port mode and passes single requests to its endpoint
 * zero, with closeDevice as the common way back to the unopened state for reopening and
 * destruction.
 */
#include "model/TMXUSBDevice.h"

#include "model/TMXConstants.h"

using namespace KorvaneFramework::Common;

TMXUSBDevice::~TMXUSBDevice()
{
    closeDevice();
}

std::unique_ptr<TMXUSBDevice> TMXUSBDevice::openDeviceWithSerialNumber(
    const QString& serialNumber, int portType)
{
    auto device = std::make_unique<TMXUSBDevice>();
    device->setSerialNumber(serialNumber);
    device->setPortType(portType);
    if (!device->openDevice())
        return nullptr;
    return device;
}

bool TMXUSBDevice::openDevice()
{
    // Reopening starts from a new device and device info, so a serial number or port mode set
    // since the last opening takes effect.
    closeDevice();
    m_deviceInfo = std::make_unique<USB::SUSBDeviceInfo>();
    m_deviceInfo->m_serial_number = m_serialNumber.toUtf8().constData();
    m_deviceInfo->m_port_mode = m_portType;
    m_device = std::make_unique<SDevice>();
    return m_device->open(*m_deviceInfo);
}

bool TMXUSBDevice::isOpened() const
{
    return m_device && m_device->isOpened();
}

void TMXUSBDevice::closeDevice()
{
    if (m_device && m_device->isOpened())
        m_device->close();
    m_device.reset();
    m_deviceInfo.reset();
}

bool TMXUSBDevice::getEP0WithBytes(
    void* buffer, int size, int requestType, int request, int value, int index, uint32_t* received)
{
    if (!m_device)
        return false;
    uint32_t done = 0;
    const bool arrived = m_device->requestOnEndPointZero(uint8_t(requestType), uint8_t(request),
        uint16_t(value), uint16_t(index), buffer, uint16_t(size), done, TMX::kUSBDeviceRequestTimeout);
    // A failed request reports 0 bytes, whatever count the framework left in done; the caller's
    // variable is written on both outcomes.
    if (received)
        *received = arrived ? done : 0;
    return arrived;
}
