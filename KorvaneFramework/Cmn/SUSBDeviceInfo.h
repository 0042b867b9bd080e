#pragma once

#include "KorvaneFramework/Cmn/ISIdDeviceInfo.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Common::USB {

// How a USB printer is reached. Empty or zero identity fields match any device; a port fills its own copy
// with the values of the device it found.
class SUSBDeviceInfo : public ISIdDeviceInfo
{
public:
    SUSBDeviceInfo() = default;
    SUSBDeviceInfo(const SUSBDeviceInfo&) = default;
    SUSBDeviceInfo& operator=(const SUSBDeviceInfo&) = default;

    // A new closed SUSBDevicePort holding its own copy of this description.
    ISDevicePort* createPort() const override;
    void deletePort(ISDevicePort* port) const override;

    TKFString m_serial_number;
    TKFString m_vendor_name;
    uint32_t m_location_id = 0;
    // The back end's name of the device.
    TKFString m_registry_path;
    // 0 "OnlyPipes", 1 "OnlyEPZ", 2 "PipesAndEPZ".
    int32_t m_port_mode = 0;
    // 0 SYNC, 1 ASYNC.
    int32_t m_io_type = 1;
    TKFString m_ieee1284_id;
};

} // namespace KorvaneFramework::Common::USB
