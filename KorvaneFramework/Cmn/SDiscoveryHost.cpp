/*
 * Turns the SNMP values that one host returned into the facts of a network device, and decides
 * whether that host is wanted. CreateOidDesc builds the object list of a request from a mask; the
 * getters later look up the same identifiers in the answer held by m_host, so the mask used for
 * reading should be the one used for asking. Most lookups stay in memory, but the serial number
 * and the hardware address may go back to the network through askAgain and then block for the
 * listening time. fillInfo ties the getters together and depends on their order.
 */
#include "KorvaneFramework/Cmn/SDiscoveryHost.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SDeviceIdParser.h"
#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/SSNMP.h"

namespace KorvaneFramework::DiscoverySDK {
namespace {

using SNMPSDK::SSNMPHost;
using SNMPSDK::SSNMPHostList;
using SNMPSDK::SSNMPOidDesc;
using SNMPSDK::SSNMPOidDescList;
using SNMPSDK::SSNMPOidValue;

const Logger::SLogger& logger()
{
    return Logger::SLogger::getInstance(Logger::KF_DISCOVERY_SDK);
}

} // namespace

// Walks the table in order and appends to oids without clearing it. A mask of 9 (1 + 8) adds the
// device ID and then the serial number; a bit without an entry, such as 4, adds nothing.
void CreateOidDesc(SRequestMask mask, SSNMPOidDescList& oids)
{
    struct Entry
    {
        SRequestMask bit;
        const char* oid;
        SSNMPOidDesc::OidValueType type;
    };
    // The type must match the member that the getter reads: m_str_value for strings, m_int_value
    // for the interface count and m_byte_value for the location.
    static constexpr Entry kEntries[] = {
        {kRequestDeviceId, SDiscoveryHost::m_device_id, SSNMPOidDesc::OVT_STRING},
        {kRequestDescription, SDiscoveryHost::m_sys_descr, SSNMPOidDesc::OVT_STRING},
        {kRequestSerialNumber, SDiscoveryHost::m_korvane_serial_number, SSNMPOidDesc::OVT_STRING},
        {kRequestSystemName, SDiscoveryHost::m_sys_name, SSNMPOidDesc::OVT_STRING},
        {kRequestSystemLocation, SDiscoveryHost::m_sys_location, SSNMPOidDesc::OVT_BYTE_BUFFER},
        {kRequestIfNumber, SDiscoveryHost::m_if_number, SSNMPOidDesc::OVT_INTEGER},
        {kRequestMacAddress, SDiscoveryHost::m_mac_address_1, SSNMPOidDesc::OVT_STRING},
    };
    for (const Entry& entry : kEntries) {
        if (mask & entry.bit)
            oids.emplace_back(entry.oid, entry.type);
    }
}

SDiscoveryHost::SDiscoveryHost(const SSNMPHost& host, const TKFString& community, uint32_t timeoutMs)
    : m_host(host), m_community(community), m_timeout(timeoutMs)
{ }

// An absent object and an empty one both give an empty string, so callers test only for emptiness.
TKFString SDiscoveryHost::stringValue(const char* oid) const
{
    SSNMPOidValue value;
    return m_host.getOidValue(TKFString(oid), value) ? value.m_str_value : TKFString();
}

bool SDiscoveryHost::getDeviceId(TKFString& deviceId) const
{
    deviceId = stringValue(m_device_id);
    return !deviceId.empty();
}

// The trimming comes before the test, so a description of nothing but blanks and quotes counts as
// missing.
bool SDiscoveryHost::getDescription(TKFString& description) const
{
    description = stringValue(m_sys_descr);
    SDiscoveryUtils::RefineString(description);
    return !description.empty();
}

// count is 0 when the object is absent; a negative answer is passed on as it came, and fillInfo
// deals with it.
bool SDiscoveryHost::getIfNumber(int32_t& count) const
{
    SSNMPOidValue value;
    const bool present = m_host.getOidValue(TKFString(m_if_number), value);
    count = present ? value.m_int_value : 0;
    return present;
}

bool SDiscoveryHost::getSysLocationAndName(TKFString& location, TKFString& name) const
{
    location.clear();
    name.clear();
    SSNMPOidValue value;
    const bool hasLocation = m_host.getOidValue(TKFString(m_sys_location), value);
    if (hasLocation) {
        // The bytes as they came; a NUL among them ends the text.
        const auto& bytes = value.m_byte_value;
        // getConstPtr(0) is null for an empty buffer, hence the literal. The length is passed
        // because the bytes carry no terminator of their own.
        location.assign(
            bytes.size() ? reinterpret_cast<const char*>(bytes.getConstPtr(0)) : "", uint32_t(bytes.size()));
    }
    // The name is read even when the location is missing, so a false result can still come with
    // one of the two filled.
    const bool hasName = m_host.getOidValue(TKFString(m_sys_name), value);
    if (hasName) {
        name = value.m_str_value;
        SDiscoveryUtils::RefineString(name);
    }
    return hasLocation && hasName;
}

bool SDiscoveryHost::getNewModelAndVendorNames(TKFString& model, TKFString& vendor) const
{
    model.clear();
    vendor.clear();
    TKFString deviceId;
    if (!getDeviceId(deviceId))
        return false;
    model = SDeviceIdParser::GetValueFromString(deviceId, SECTION_MODEL);
    vendor = SDeviceIdParser::GetValueFromString(deviceId, SECTION_MANUFACTURER);
    return !model.empty() || !vendor.empty();
}

// Tested twice because trimming can empty both texts: a model of two quote characters passes the
// first test and fails the last.
bool SDiscoveryHost::getOldModelAndVendorNames(TKFString& model, TKFString& vendor) const
{
    model = stringValue(m_korvane_old_model_name);
    vendor = stringValue(m_old_vendor);
    if (model.empty() && vendor.empty())
        return false;
    SDiscoveryUtils::RefineString(model);
    SDiscoveryUtils::RefineString(vendor);
    return !model.empty() || !vendor.empty();
}

// The older objects are read only when the device ID yields neither name. A device ID with a model
// but no vendor is kept, and ProcessOfModelAndVendorName may then derive the vendor from the
// model.
bool SDiscoveryHost::getModelAndVendorNames(TKFString& model, TKFString& vendor) const
{
    if (!getNewModelAndVendorNames(model, vendor))
        getOldModelAndVendorNames(model, vendor);
    if (!model.empty() || !vendor.empty())
        SDiscoveryUtils::ProcessOfModelAndVendorName(model, vendor);
    return !model.empty() || !vendor.empty();
}

// Tries the main address and, only if that request fails, the second one. A request that was sent
// but drew no answer does not lead to the second address; it ends at the empty-list test.
bool SDiscoveryHost::askAgain(const SSNMPOidDescList& oids, SSNMPHost& answer, const char* warning,
    const char* error, const char* notFound) const
{
    SNMPSDK::SSNMP snmp(SNMPSDK::SSNMP::IU_LOCAL_ADDRESS, m_host.m_local_address, m_community);
    SSNMPHostList hosts;
    if (!snmp.requestAsync(false, m_host.m_address.c_str(), oids, hosts, true, m_timeout)) {
        logger().formattedReport(warning, m_host.m_address.c_str());
        // Without a second address the condition is false and control falls through to the list
        // test, which then decides the result.
        if (!m_host.m_alternate_address.empty()
            && !snmp.requestAsync(false, m_host.m_alternate_address.c_str(), oids, hosts, true, m_timeout)) {
            logger().formattedReport(error, m_host.m_alternate_address.c_str());
            return false;
        }
    }
    if (hosts.empty()) {
        if (notFound)
            logger().formattedReport(notFound);
        return false;
    }
    answer = hosts.front();
    return true;
}

// Tries three objects in turn: the one already answered, then two fetched together by a single new
// request, so the fallback costs one wait rather than two.
bool SDiscoveryHost::getSerialNumber(TKFString& serialNumber) const
{
    serialNumber = stringValue(m_korvane_serial_number);
    if (serialNumber.empty()) {
        logger().formattedReport(
            "SDiscoveryHost::getSerialNumber: can't find serial number by %ts", m_korvane_serial_number);
        const SSNMPOidDescList oids = {{m_common_serial_number, SSNMPOidDesc::OVT_STRING},
            {m_second_common_serial_number, SSNMPOidDesc::OVT_STRING}};
        SSNMPHost answer("", "");
        if (!askAgain(oids, answer, "SDiscoveryHost::getSerialNumber: [WARNING] can't send request via %ts",
                "SDiscoveryHost::getSerialNumber: [ERROR] can't send request via %ts",
                "SDiscoveryHost::getSerialNumber: [WARNING] host has not been found"))
            return false;
        SSNMPOidValue value;
        // The first common number must be non-empty to win, otherwise an empty one would hide the
        // second. The second is taken even if empty, which the test below catches.
        if (answer.getOidValue(TKFString(m_common_serial_number), value) && !value.m_str_value.empty())
            serialNumber = value.m_str_value;
        else if (answer.getOidValue(TKFString(m_second_common_serial_number), value))
            serialNumber = value.m_str_value;
        else {
            logger().formattedReport(
                "SDiscoveryHost::getSerialNumber: [WARNING] there is not serial number by '%ts' and '%ts'",
                m_common_serial_number, m_second_common_serial_number);
            return false;
        }
    }
    if (serialNumber.empty()) {
        logger().formattedReport("SDiscoveryHost::getSerialNumber: [WARNING] serial number is empty");
        return false;
    }
    SDiscoveryUtils::RefineString(serialNumber);
    return !serialNumber.empty();
}

// The second interface is asked for only when the first gave nothing and interfaceCount is at
// least 2; with 0 or 1 no request is sent.
bool SDiscoveryHost::getMacAddress(int32_t interfaceCount, TKFString& address) const
{
    address = stringValue(m_mac_address_1);
    SDiscoveryUtils::RefineString(address);
    if (address.empty() && interfaceCount > 1) {
        const SSNMPOidDescList oids = {{m_mac_address_2, SSNMPOidDesc::OVT_STRING}};
        SSNMPHost answer("", "");
        // The null text keeps askAgain silent when no host answers.
        if (askAgain(oids, answer,
                "SDiscoveryHost::getIfNumberAndMacAddress: [WARNING] can't send request via %ts",
                "SDiscoveryHost::getIfNumberAndMacAddress: [ERROR] can't send request via %ts", nullptr)) {
            SSNMPOidValue value;
            if (answer.getOidValue(TKFString(m_mac_address_2), value))
                address = value.m_str_value;
            SDiscoveryUtils::RefineString(address);
        }
    }
    return !address.empty();
}

bool SDiscoveryHost::isPrinter() const
{
    TKFString description;
    return getDescription(description) && SDiscoveryUtils::IsPrinter(description);
}

// A description can only accept a host, never reject it: when it names no printer, the device ID
// decides.
bool SDiscoveryHost::isConform(SWhatDiscover what, SRequestMask mask) const
{
    if ((mask & kRequestDescription) && (what & kDiscoverPrinter) && isPrinter())
        return true;
    // Without a requested device ID there is nothing to judge by, so the host is kept. With mask 2
    // and what 2 (scanner), every host passes.
    if (!(mask & kRequestDeviceId))
        return true;
    TKFString deviceId;
    return getDeviceId(deviceId) && SDeviceIdParser::IsWhatDiscover(deviceId, what);
}

// The getters' results are ignored on purpose, since a missing fact is simply left empty in info.
void SDiscoveryHost::fillInfo(Common::Net::SNetDeviceInfo& info, SRequestMask mask) const
{
    info.m_ip_address = m_host.m_address;
    info.m_alternate_address = m_host.m_alternate_address;
    info.m_local_address = m_host.m_local_address;
    if (mask & kRequestDeviceId) {
        getModelAndVendorNames(info.m_model_name, info.m_vendor_name);
        getDeviceId(info.m_ieee1284_id);
    }
    if (mask & kRequestSerialNumber)
        getSerialNumber(info.m_serial_number);
    if (mask & kRequestDescription)
        getDescription(info.m_description);
    // One getter fills both fields, so either bit is enough to run it.
    if (mask & (kRequestSystemName | kRequestSystemLocation))
        getSysLocationAndName(info.m_system_location, info.m_system_name);
    if (mask & kRequestIfNumber) {
        int32_t count = 0;
        getIfNumber(count);
        // A negative count becomes 0; cast directly, -1 would turn into 4294967295 interfaces.
        info.m_interface_count = count > 0 ? uint32_t(count) : 0;
    }
    // Must follow the interface count, which decides whether the second interface may be asked. If
    // the mask lacks kRequestIfNumber, the count already in info is used.
    if (mask & kRequestMacAddress)
        getMacAddress(int32_t(info.m_interface_count), info.m_hardware_address);
}

} // namespace KorvaneFramework::DiscoverySDK
