#pragma once

#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

namespace KorvaneFramework::DiscoverySDK {

// Receives each printer a USB discovery walk finds.
class ISUSBForEachFunctor
{
public:
    virtual ~ISUSBForEachFunctor() = default;
    virtual void execute(const Common::USB::SUSBDeviceInfo& info) = 0;
};

} // namespace KorvaneFramework::DiscoverySDK
