#pragma once

#include "KorvaneFramework/Cmn/ISUSBForEachFunctor.h"
#include "KorvaneFramework/Cmn/ISUSBSearchFunctor.h"
#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/SUSBDeviceInfo.h"

#include <functional>
#include <list>

namespace KorvaneFramework::DiscoverySDK {

// Finds the printers attached by USB: devices with a printer-class interface whose device ID conforms to the
// mask. Each call walks the devices on the calling thread; reading a device ID may take up to 5 s a device
// where the system has not read it already.
class SUSBDiscovery
{
public:
    // The first attached device that matches the set fields of wanted; true when it is a conforming printer.
    // wanted receives its properties and device ID.
    bool findDevice(Common::USB::SUSBDeviceInfo& wanted);
    void forEachDevice(ISUSBForEachFunctor& receiver);
    // Appends each conforming printer; the list is not cleared first.
    void getDevices(std::list<Common::USB::SUSBDeviceInfo>& devices);
    bool findDevice(ISUSBSearchFunctor& predicate);
    bool isConform(const TKFString& deviceId) const;

    SWhatDiscover m_what_discover = kDiscoverPrinter;

private:
    // Offers every conforming printer to visit until it answers true; whether one did.
    bool walk(const std::function<bool(const Common::USB::SUSBDeviceInfo&)>& visit);
};

} // namespace KorvaneFramework::DiscoverySDK
