// The answers of a host to a network discovery, as the discovery reads them: NUL-separated texts for the
// device ID, system description, system name, older model and vendor names, and the location's bytes.
#include "KorvaneFramework/Cmn/SDiscoveryHost.h"
#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"
#include "KorvaneFramework/Cmn/SSNMPSession.h"

#include <string>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::DiscoverySDK;
using namespace KorvaneFramework::SNMPSDK;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 6)
            parts.emplace_back();
        else
            parts.back().push_back(char(data[i]));
    }
    parts.resize(6);

    SSNMPHost host("192.0.2.7", "192.0.2.2");
    const char* texts[] = {SDiscoveryHost::m_device_id, SDiscoveryHost::m_sys_descr,
        SDiscoveryHost::m_sys_name, SDiscoveryHost::m_korvane_old_model_name, SDiscoveryHost::m_old_vendor};
    for (size_t i = 0; i < 5; ++i) {
        SSNMPOidValue value(SSNMPOidDesc(texts[i], SSNMPOidDesc::OVT_STRING));
        value.setStrVal(TKFString(parts[i].c_str()));
        host.addOidValue(TKFString(texts[i]), value);
    }
    // Exactly the location's bytes, so that an over-read shows.
    Common::SDynamicBuffer<unsigned char> location(parts[5].size());
    for (size_t i = 0; i < parts[5].size(); ++i)
        *location.getPtr(i) = static_cast<unsigned char>(parts[5][i]);
    SSNMPOidValue locationValue(SSNMPOidDesc(SDiscoveryHost::m_sys_location, SSNMPOidDesc::OVT_BYTE_BUFFER));
    locationValue.setByteVal(location);
    host.addOidValue(TKFString(SDiscoveryHost::m_sys_location), locationValue);

    // No serial number or hardware address: those would ask the network again.
    const SDiscoveryHost discovered(host, "public", 1);
    Common::Net::SNetDeviceInfo info;
    discovered.fillInfo(info,
        kRequestDeviceId | kRequestDescription | kRequestSystemName | kRequestSystemLocation
            | kRequestIfNumber);
    for (SWhatDiscover what = 0; what <= kDiscoverAll; ++what)
        discovered.isConform(what, kRequestDeviceId | kRequestDescription);
    TKFString model(parts[3].c_str());
    TKFString vendor(parts[4].c_str());
    discovered.getOldModelAndVendorNames(model, vendor);
    SDiscoveryUtils::ProcessOfModelAndVendorName(model, vendor);

    TKFString address;
    bool ipv6 = false;
    SSNMPSession::extractIpAddress(TKFString(parts[0].c_str()), address, ipv6);
    return 0;
}
