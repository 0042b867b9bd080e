#pragma once

#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"

namespace KorvaneFramework::DiscoverySDK {

// Receives each device a network discovery finds, on the discovering thread.
class ISNetForEachFunctor
{
public:
    virtual ~ISNetForEachFunctor() = default;
    virtual void execute(const Common::Net::SNetDeviceInfo& info) = 0;
};

} // namespace KorvaneFramework::DiscoverySDK
