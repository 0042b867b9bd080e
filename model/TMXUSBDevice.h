#pragma once

#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include <QString>

#include <memory>

// One USB printer opened through the framework's device by its serial number, for vendor requests on
// endpoint zero (port mode 1) or escape-framed exchanges (port mode 2). Closed when destroyed. Blocking.
class TMXUSBDevice
{
public:
    ~TMXUSBDevice();

    // An open device on the first attached printer with this serial number; null when it does not open.
    static std::unique_ptr<TMXUSBDevice> openDeviceWithSerialNumber(
        const QString& serialNumber, int portType);

    bool openDevice();
    bool isOpened() const;
    void closeDevice();
    // One vendor request on endpoint zero (2 s); true when data arrived, and then received (when given)
    // holds how many bytes did.
    bool getEP0WithBytes(void* buffer, int size, int requestType, int request, int value, int index,
        uint32_t* received = nullptr);

    const QString& serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString& serial) { m_serialNumber = serial; }
    int portType() const { return m_portType; }
    void setPortType(int type) { m_portType = type; }

private:
    std::unique_ptr<KorvaneFramework::Common::USB::SUSBDeviceInfo> m_deviceInfo;
    std::unique_ptr<KorvaneFramework::Common::SDevice> m_device;
    QString m_serialNumber;
    int m_portType = 0;
};
