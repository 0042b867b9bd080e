#pragma once

#include "KorvaneFramework/Cmn/ISDeviceInfo.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::Common {

// A description that names a USB device by identity; a zero or empty field matches any device.
class ISIdDeviceInfo : public ISDeviceInfo
{
public:
    ISIdDeviceInfo() = default;
    ISIdDeviceInfo(const ISIdDeviceInfo&) = default;
    ISIdDeviceInfo& operator=(const ISIdDeviceInfo&) = default;

    uint16_t m_vendor_id = 0;
    uint16_t m_product_id = 0;
    TKFString m_model_name;
};

} // namespace KorvaneFramework::Common
