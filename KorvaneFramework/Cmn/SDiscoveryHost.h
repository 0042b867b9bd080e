#pragma once

#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/SNetDeviceInfo.h"
#include "KorvaneFramework/Cmn/SSNMPHost.h"
#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::DiscoverySDK {

// Appends the objects that the request mask asks for, in a fixed order.
void CreateOidDesc(SRequestMask mask, SNMPSDK::SSNMPOidDescList& oids);

// Reads what one host answered to a discovery's request as a network device's facts. The serial number
// and the hardware address are asked for again, from the host's local address, when the answer lacks
// them; those requests run on the calling thread inside the SNMP state it holds.
class SDiscoveryHost
{
public:
    static constexpr char m_sys_descr[] = "1.3.6.1.2.1.1.1.0";
    static constexpr char m_sys_contact[] = "1.3.6.1.2.1.1.4.0";
    static constexpr char m_sys_name[] = "1.3.6.1.2.1.1.5.0";
    static constexpr char m_sys_location[] = "1.3.6.1.2.1.1.6.0";
    static constexpr char m_korvane_serial_number[] = "1.3.6.1.4.1.236.11.5.1.1.1.4.0";
    static constexpr char m_common_serial_number[] = "1.3.6.1.2.1.43.5.1.1.17.1";
    static constexpr char m_second_common_serial_number[] = "1.3.6.1.4.1.11.2.3.9.4.2.1.1.3.3.0";
    static constexpr char m_device_id[] = "1.3.6.1.4.1.236.11.5.1.1.1.26.0";
    static constexpr char m_korvane_old_model_name[] = "1.3.6.1.4.1.236.11.5.1.1.1.1.0";
    static constexpr char m_old_vendor[] = "1.3.6.1.2.1.43.5.1.1.5.1";
    static constexpr char m_if_number[] = "1.3.6.1.2.1.2.1.0";
    static constexpr char m_mac_address_1[] = "1.3.6.1.2.1.2.2.1.6.1";
    static constexpr char m_mac_address_2[] = "1.3.6.1.2.1.2.2.1.6.2";

    // host must outlive this object; timeoutMs is the listening time of the follow-up requests.
    SDiscoveryHost(const SNMPSDK::SSNMPHost& host, const TKFString& community, uint32_t timeoutMs);

    // The maker's device ID; false when it is absent or empty.
    bool getDeviceId(TKFString& deviceId) const;
    // From the device ID, else from the older objects, then cleaned up; true when either is not empty.
    bool getModelAndVendorNames(TKFString& model, TKFString& vendor) const;
    bool getNewModelAndVendorNames(TKFString& model, TKFString& vendor) const;
    bool getOldModelAndVendorNames(TKFString& model, TKFString& vendor) const;
    // The maker's serial number, else the printer MIB's or another maker's, asked for again.
    bool getSerialNumber(TKFString& serialNumber) const;
    bool getDescription(TKFString& description) const;
    // The location byte for byte and the trimmed name; true only when both were answered.
    bool getSysLocationAndName(TKFString& location, TKFString& name) const;
    bool getIfNumber(int32_t& count) const;
    // The first interface's hardware address, else, with more than one interface, the second's, asked for
    // again.
    bool getMacAddress(int32_t interfaceCount, TKFString& address) const;
    bool isPrinter() const;
    // Whether the host is of the wanted kinds, as far as the objects asked for tell.
    bool isConform(SWhatDiscover what, SRequestMask mask) const;
    // The host's addresses, then the facts the mask selects; a fact that was not answered stays empty.
    void fillInfo(Common::Net::SNetDeviceInfo& info, SRequestMask mask) const;

private:
    TKFString stringValue(const char* oid) const;
    // Asks the host again, from its local address, for the objects: at its address, then at its second
    // address when that fails. The first answering host's values, or false. The texts are the log lines
    // of a failed request, a failed request to the second address and no answer (null: none).
    bool askAgain(const SNMPSDK::SSNMPOidDescList& oids, SNMPSDK::SSNMPHost& answer, const char* warning,
        const char* error, const char* notFound) const;

    const SNMPSDK::SSNMPHost& m_host;
    TKFString m_community;
    uint32_t m_timeout;
};

} // namespace KorvaneFramework::DiscoverySDK
