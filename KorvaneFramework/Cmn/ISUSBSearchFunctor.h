#pragma once

#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

namespace KorvaneFramework::DiscoverySDK {

// Picks a printer during a USB discovery walk: true for the one sought, which ends the walk.
class ISUSBSearchFunctor
{
public:
    virtual ~ISUSBSearchFunctor() = default;
    virtual bool execute(const Common::USB::SUSBDeviceInfo& info) = 0;
};

} // namespace KorvaneFramework::DiscoverySDK
