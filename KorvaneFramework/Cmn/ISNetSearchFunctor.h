#pragma once

#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

namespace KorvaneFramework::DiscoverySDK {

// Tells the device a network discovery looks for; true ends the search.
class ISNetSearchFunctor
{
public:
    virtual ~ISNetSearchFunctor() = default;
    virtual bool execute(const Common::Net::SNetDeviceInfo& info) = 0;
};

} // namespace KorvaneFramework::DiscoverySDK
