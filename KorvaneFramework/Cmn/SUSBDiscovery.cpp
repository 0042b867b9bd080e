/*
 * Walks the attached USB devices and hands on the printers whose device ID conforms to the mask.
 * The searches and listings with a receiver share walk, where the callback's answer decides
 * whether to go on; the search by description asks the helper for one device and then puts it to
 * the same tests.
 */
#include "KorvaneFramework/Cmn/SUSBDiscovery.h"

#include "KorvaneFramework/Cmn/SDeviceIdParser.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"

namespace KorvaneFramework::DiscoverySDK {

using Common::USB::SUSBDeviceInfo;
using Common::USB::SUSBHelper;
using Common::USB::SUSBService;

bool SUSBDiscovery::isConform(const TKFString& deviceId) const
{
    // With the printer bit set any device ID conforms, even an empty one, so a printer whose ID
    // could not be read is still reported.
    return (m_what_discover & kDiscoverPrinter)
        || SDeviceIdParser::IsWhatDiscover(deviceId, m_what_discover);
}

bool SUSBDiscovery::findDevice(SUSBDeviceInfo& wanted)
{
    SUSBService device;
    if (!SUSBHelper::findDevice(wanted, true, device))
        return false;
    // wanted is already filled from the matched device here, so it describes that device even when
    // the answer is false.
    if (!SUSBHelper::isPrinterDevice(device, wanted))
        return false;
    return isConform(wanted.m_ieee1284_id);
}

bool SUSBDiscovery::walk(const std::function<bool(const SUSBDeviceInfo&)>& visit)
{
    SUSBHelper::Iterator devices;
    if (!SUSBHelper::getDeviceIterator(devices))
        return false;
    for (const SUSBService& device : devices) {
        // A fresh description for each device keeps one device's values from showing up in the
        // next. The printer test must come before isConform because it is what reads the device
        // ID.
        SUSBDeviceInfo info;
        if (!SUSBHelper::fillInfo(device, info) || !SUSBHelper::isPrinterDevice(device, info)
            || !isConform(info.m_ieee1284_id))
            continue;
        if (visit(info))
            return true;
    }
    return false;
}

void SUSBDiscovery::forEachDevice(ISUSBForEachFunctor& receiver)
{
    walk([&](const SUSBDeviceInfo& info) {
        receiver.execute(info);
        return false;
    });
}

void SUSBDiscovery::getDevices(std::list<SUSBDeviceInfo>& devices)
{
    walk([&](const SUSBDeviceInfo& info) {
        devices.push_back(info);
        return false;
    });
}

bool SUSBDiscovery::findDevice(ISUSBSearchFunctor& predicate)
{
    return walk([&](const SUSBDeviceInfo& info) { return predicate.execute(info); });
}

} // namespace KorvaneFramework::DiscoverySDK
