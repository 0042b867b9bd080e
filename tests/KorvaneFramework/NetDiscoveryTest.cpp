/*
 * Tests network discovery from its text helpers up to complete searches. The lower tests build an
 * SSNMPHost with prepared answers and let SDiscoveryHost judge or translate them into an
 * SNetDeviceInfo without a device. The upper ones start simulated SNMP devices on loopback
 * addresses and point the discovery's broadcast and multicast targets at them, so a search runs
 * its normal course but reaches only known agents. Request masks select which facts are asked for,
 * and a simulated device must hold the objects that the mask names before the search starts.
 */
#include "KorvaneFramework/Cmn/SDiscoveryHost.h"
#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "KorvaneFramework/Cmn/SNetDiscovery.h"
#include "KorvaneFramework/Cmn/SSNMP.h"

#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::DiscoverySDK;
using namespace KorvaneFramework::SNMPSDK;
using namespace nexolt::testsupport;
using Common::Net::SNetDeviceInfo;

namespace {

// Used both as the time-out of asynchronous requests and as the one handed to SDiscoveryHost. A
// search of a silent address has to wait for it, so it directly affects how long the tests run.
constexpr uint32_t kListenMs = 300;
constexpr SRequestMask kEverything = kRequestDeviceId | kRequestDescription | kRequestSerialNumber
    | kRequestSystemName | kRequestSystemLocation | kRequestIfNumber | kRequestMacAddress;
constexpr char kMakerSerialNumber[] = "1.3.6.1.4.1.236.11.5.1.1.1.4.0";
constexpr char kIfNumber[] = "1.3.6.1.2.1.2.1.0";
constexpr char kSecondCommonSerialNumber[] = "1.3.6.1.4.1.11.2.3.9.4.2.1.1.3.3.0";

// A host holding the given answers as the SNMP layer renders them.
SSNMPHost hostWith(const std::vector<std::pair<const char*, std::string>>& texts)
{
    // The address comes from a range reserved for documentation; these hosts serve tests that work
    // on the stored answers.
    SSNMPHost host("192.0.2.7", "");
    for (const auto& [oid, text] : texts) {
        // The OID is given twice: inside the value's description and as the key under which the
        // host stores it. Both must be the same.
        SSNMPOidValue value(SSNMPOidDesc(oid, SSNMPOidDesc::OVT_STRING));
        value.setStrVal(TKFString(text.c_str()));
        host.addOidValue(TKFString(oid), value);
    }
    return host;
}

// Stores an answer as raw bytes instead of rendered text, for objects whose content must be kept
// unchanged. An empty string gives a buffer of size zero and skips the copy.
void addBytes(SSNMPHost& host, const char* oid, const std::string& bytes)
{
    SSNMPOidValue value(SSNMPOidDesc(oid, SSNMPOidDesc::OVT_BYTE_BUFFER));
    Common::SDynamicBuffer<unsigned char> buffer(bytes.size());
    if (!bytes.empty())
        std::memcpy(buffer.getPtr(0), bytes.data(), bytes.size());
    value.setByteVal(buffer);
    host.addOidValue(TKFString(oid), value);
}

// A simulated device that holds every object a discovery asks for (an SNMPv1 agent refuses the whole
// request when one is missing).
void completeForDiscovery(SimulatedDevice& device, const std::string& serialNumber)
{
    device.setSnmpValue(kMakerSerialNumber, SnmpValue::text(serialNumber));
    device.setSnmpValue(kIfNumber, SnmpValue::integer(2));
}

// A discovery whose broadcast goes to a loopback agent instead, and whose multicast to ::1.
SNetDiscovery discoveryOf(
    const std::string& ipv4Target, const std::string& ipv6Target = "::1", SWhatDiscover what = kDiscoverAll)
{
    SNetDiscovery discovery(what);
    // Only IPv4 is asked by default. The IPv6 target is set all the same, and comes into use when
    // a test switches to P_BOTH.
    discovery.setProtocol(SNetDiscovery::P_IPV4);
    discovery.setAsyncRequestTimeout(kListenMs);
    discovery.setBroadcastTargets(TKFString(ipv4Target.c_str()), TKFString(ipv6Target.c_str()));
    return discovery;
}

// Lets a test work out how many entries a search lists when it does not merge a device's answers.
size_t localIPv4Count()
{
    std::vector<NetSDK::SNetInterface> interfaces;
    NetSDK::SNet::getLocalNetInterfaces(interfaces, AF_INET, false);
    return interfaces.size();
}

} // namespace

TEST(NetDiscoveryTest, VendorNamesAreCutOrDerivedFromTheModel)
{
    struct Case
    {
        const char* model;
        const char* vendor;
        const char* expected;
    };
    // The cases fix these rules: a vendor text is cut to the maker's name; an empty one, "FF FF FF
    // FF" and "MFP" count as missing, and the name is then derived from the model. The comparison
    // is exact, so "mfp" stays as it is. The same model can yield different spellings: "Vorn" when
    // cut from the vendor text, "VORN" when derived. A model that leads to no maker leaves the
    // vendor empty.
    const Case cases[] = {
        {"KC-2860 MFP", "Korvane Imaging Systems", "Korvane"},
        {"Plexaro 40", "Pellion Corp.", "Pellion"},
        {"8173dn", "Vorn Inc", "Vorn"},
        {"WQN-3100", "", "Korvane"},
        {"ZB-100", "FF FF FF FF", "Korvane"},
        {"VHZ-7", "", "Korvane"},
        {"WQH-2", "", "Korvane"},
        {"8173dn", "FF FF FF FF", "VORN"},
        {"Plexaro 22", "", "Pellion"},
        {"Aficio Type 103", "MFP", "Ricoh"},
        {"Aficio Type 103", "mfp", "mfp"},
        {"LaserPro 5", "", ""},
        // The maker's name must open the vendor text.
        {"X1", "The Korvane", "The Korvane"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.model) + " / " + entry.vendor);
        TKFString model(entry.model);
        TKFString vendor(entry.vendor);
        // The vendor is replaced in place; the model must come out unchanged.
        SDiscoveryUtils::ProcessOfModelAndVendorName(model, vendor);
        EXPECT_STREQ(vendor.c_str(), entry.expected);
        EXPECT_STREQ(model.c_str(), entry.model);
    }
}

TEST(NetDiscoveryTest, SystemDescriptionsTellPrinters)
{
    // Matching is case-sensitive: the first text counts as a printer, while its lower-case form
    // does not. A text can also depend on its ending, as the pair with and without ", rom A.1"
    // shows.
    const std::pair<const char*, bool> cases[] = {
        {"Korvane ZB-100; OS 1.0", true},
        {"Plexaro 40 network card", true},
        {"Quintel print server", true},
        {"JetDirect Printer, rom A.1", true},
        {"JetDirect Printer", false},
        {"HP ETHERNET MULTI-ENVIRONMENT", true},
        {"Canon iR-ADV", true},
        {"korvane zb-100", false},
        {"Linux fileserver 6.1", false},
        {"", false},
    };
    for (const auto& [description, printer] : cases)
        EXPECT_EQ(SDiscoveryUtils::IsPrinter(TKFString(description)), printer) << description;
}

TEST(NetDiscoveryTest, ConformityByDescriptionOrDeviceId)
{
    // The quotation marks inside the strings belong to the answers, as the SNMP layer renders text
    // with them. Only the first ID has a MODE field, and only its SCN entry makes it a scanner.
    const std::string scanner = "\"MFG:Korvane;MDL:WQN-3100;MODE:PCL,SCN;\"";
    const std::string plain = "\"MFG:Korvane;MDL:ZB-100;\"";
    struct Case
    {
        const char* name;
        std::string description;
        std::string deviceId;
        SWhatDiscover what;
        SRequestMask mask;
        bool conforms;
    };
    // A description can prove a printer even without a device ID, but does not help when another
    // kind is wanted. When the mask does not ask for the device ID there is nothing to judge the
    // kind by, and the host conforms, as in the last case.
    const Case cases[] = {
        {"device ID alone, scanner wanted", "", scanner, kDiscoverScanner, kRequestDeviceId, true},
        {"device ID alone, fax wanted", "", scanner, kDiscoverFax, kRequestDeviceId, false},
        {"no device ID", "", "", kDiscoverPrinter, kRequestDeviceId, false},
        {"no MODE", "", plain, kDiscoverScanner, kRequestDeviceId, false},
        {"printer by description", "\"Canon iR\"", "", kDiscoverPrinter,
            kRequestDeviceId | kRequestDescription, true},
        {"description, no printer wanted", "\"Canon iR\"", "", kDiscoverScanner,
            kRequestDeviceId | kRequestDescription, false},
        {"no device ID asked for", "", "", kDiscoverFax, kRequestDescription, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::pair<const char*, std::string>> texts;
        // An empty text stands for an object that was not answered: it is left out of the host,
        // not stored as an empty value.
        if (!entry.description.empty())
            texts.emplace_back(SDiscoveryHost::m_sys_descr, entry.description);
        if (!entry.deviceId.empty())
            texts.emplace_back(SDiscoveryHost::m_device_id, entry.deviceId);
        const SSNMPHost host = hostWith(texts);
        EXPECT_EQ(
            SDiscoveryHost(host, "public", kListenMs).isConform(entry.what, entry.mask), entry.conforms);
    }
}

TEST(NetDiscoveryTest, AnswersBecomeTheDeviceFacts)
{
    // The answers carry quotation marks and stray blanks on purpose, to show which facts are
    // cleaned. The model " WQN-3100 " style of padding is trimmed and the maker shortened to one
    // word, while the device ID is kept whole, quotation marks included.
    SSNMPHost host = hostWith({
        {SDiscoveryHost::m_device_id, "\"MFG:Korvane Imaging;MDL:WQN-3100 ;MODE:PCL,SCN;\""},
        {SDiscoveryHost::m_sys_descr, "\" Korvane WQN-3100; OS 2.1 \""},
        {SDiscoveryHost::m_korvane_serial_number, "\"ZB7Q3AKC400123\""},
        {SDiscoveryHost::m_sys_name, "\"  front-desk \""},
        {SDiscoveryHost::m_mac_address_1, "00 15 99 A4 C2 0E "},
    });
    // Stored as bytes, unlike the other texts, which is why its blanks and quotation marks are
    // expected back.
    addBytes(host, SDiscoveryHost::m_sys_location, " \"Room 2\" ");
    // The interface count is a number in SNMP, so it needs an integer value and not the text form
    // hostWith() makes.
    SSNMPOidValue count(SSNMPOidDesc(SDiscoveryHost::m_if_number, SSNMPOidDesc::OVT_INTEGER));
    count.setIntVal(1);
    host.addOidValue(TKFString(SDiscoveryHost::m_if_number), count);
    host.m_alternate_address = "fe80::7";
    host.m_local_address = "192.0.2.2";

    SNetDeviceInfo info;
    SDiscoveryHost(host, "public", kListenMs).fillInfo(info, kEverything);
    EXPECT_STREQ(info.m_ip_address.c_str(), "192.0.2.7");
    EXPECT_STREQ(info.m_alternate_address.c_str(), "fe80::7");
    EXPECT_STREQ(info.m_local_address.c_str(), "192.0.2.2");
    EXPECT_STREQ(info.m_model_name.c_str(), "WQN-3100");
    EXPECT_STREQ(info.m_vendor_name.c_str(), "Korvane");
    EXPECT_STREQ(info.m_ieee1284_id.c_str(), "\"MFG:Korvane Imaging;MDL:WQN-3100 ;MODE:PCL,SCN;\"");
    EXPECT_STREQ(info.m_serial_number.c_str(), "ZB7Q3AKC400123");
    EXPECT_STREQ(info.m_description.c_str(), "Korvane WQN-3100; OS 2.1");
    // The location byte for byte; the name trimmed.
    EXPECT_STREQ(info.m_system_location.c_str(), " \"Room 2\" ");
    EXPECT_STREQ(info.m_system_name.c_str(), "front-desk");
    EXPECT_EQ(info.m_interface_count, 1u);
    EXPECT_STREQ(info.m_hardware_address.c_str(), "00 15 99 A4 C2 0E");

    // Only what the mask selects is filled; what was not answered stays empty.
    SNetDeviceInfo partial;
    // This host has no answers at all. Its address is still filled in, the requested model stays
    // empty and the interface count stays 0.
    SDiscoveryHost(hostWith({}), "public", kListenMs).fillInfo(partial, kRequestDeviceId | kRequestIfNumber);
    EXPECT_STREQ(partial.m_ip_address.c_str(), "192.0.2.7");
    EXPECT_TRUE(partial.m_model_name.empty());
    EXPECT_TRUE(partial.m_system_location.empty());
    EXPECT_EQ(partial.m_interface_count, 0u);
}

TEST(NetDiscoveryTest, MissingSerialNumberAndHardwareAddressAreAskedForAgain)
{
    SimulatedDevice device;
    // A decoy: the device already offers a serial number under another object, and that one must
    // win over "other".
    device.setSnmpValue(kSecondCommonSerialNumber, SnmpValue::text("other"));
    device.setSnmpValue(oids::kIfPhysAddress2, SnmpValue::bytes({0x00, 0x15, 0x99, 0x00, 0x00, 0x02}));
    // These tests of single requests use the SNMP layer directly, so they have to start and stop
    // it themselves; the tests that go through SNetDiscovery do not.
    SSNMP::Initialize();

    // The host knows its address but holds no answers, so the getters can succeed only by asking
    // the device.
    SSNMPHost host(device.address().c_str(), "");
    SDiscoveryHost discovered(host, "public", kListenMs);
    TKFString serial;
    EXPECT_TRUE(discovered.getSerialNumber(serial));
    EXPECT_STREQ(serial.c_str(), "ZB7Q3AKC400123");
    TKFString mac;
    // The number selects the interface. The first has no address here; the second has the six
    // bytes set above, rendered as two-digit hexadecimal numbers with blanks between them and none
    // at the end.
    EXPECT_FALSE(discovered.getMacAddress(1, mac));
    EXPECT_TRUE(discovered.getMacAddress(2, mac));
    EXPECT_STREQ(mac.c_str(), "00 15 99 00 00 02");

    // A device that no longer answers gives nothing; neither does a wrong community.
    SDiscoveryHost strangers(host, "private", kListenMs);
    EXPECT_FALSE(strangers.getSerialNumber(serial));
    // The variable held the serial number found before, so this also shows that a failed request
    // clears its output.
    EXPECT_TRUE(serial.empty());
    SSNMP::Deinitialize();
}

TEST(NetDiscoveryTest, DiscoveryDescribesEachAnsweringDevice)
{
    SimulatedDevice device;
    completeForDiscovery(device, "ZB7Q3AKC400123");
    SNetDiscovery discovery = discoveryOf(device.address());

    std::list<SNetDeviceInfo> devices;
    // With true a device is listed once, however many local addresses its answer came through.
    discovery.getDevices(devices, true, kEverything);
    ASSERT_EQ(devices.size(), 1u);
    const SNetDeviceInfo& info = devices.front();
    EXPECT_STREQ(info.m_ip_address.c_str(), device.address().c_str());
    EXPECT_TRUE(info.m_alternate_address.empty());
    EXPECT_STREQ(info.m_model_name.c_str(), "KC-2860 MFP");
    EXPECT_STREQ(info.m_vendor_name.c_str(), "Korvane");
    EXPECT_STREQ(info.m_serial_number.c_str(), "ZB7Q3AKC400123");
    EXPECT_STREQ(info.m_description.c_str(), "Korvane KC-2860 MFP; OS 2.14.0; Engine 1.30.08");
    EXPECT_STREQ(info.m_system_name.c_str(), "KC2860-0A1B2C");
    EXPECT_STREQ(info.m_system_location.c_str(), "Second floor, room 214");
    EXPECT_EQ(info.m_interface_count, 2u);
    EXPECT_STREQ(info.m_hardware_address.c_str(), "00 15 99 A4 C2 0E");

    // Once per local address it answered through; appended to what the list held.
    discovery.getDevices(devices, false, kRequestDescription);
    // The first 1 is the entry left from the call above, the rest is what this call adds. With two
    // local IPv4 interfaces that makes 1 + 1 + 2 = 4.
    EXPECT_EQ(devices.size(), 1 + 1 + localIPv4Count());

    // Not of the wanted kinds: no scanner mode in its device ID.
    SNetDiscovery scanners = discoveryOf(device.address(), "::1", kDiscoverScanner);
    std::list<SNetDeviceInfo> none;
    // The mask asks for the device ID alone, so no description can influence the decision.
    scanners.getDevices(none, true, kRequestDeviceId);
    EXPECT_TRUE(none.empty());
}

TEST(NetDiscoveryTest, FindsADeviceByItsFactsOrItsAddress)
{
    // Two devices with different profiles, each at its own address, so a search directed at one
    // cannot pick up the other.
    SimulatedDevice first(KorvaneDeviceProfile::colour("first"));
    SimulatedDevice second(KorvaneDeviceProfile::mono("second"));
    completeForDiscovery(first, "SERIAL-1");
    completeForDiscovery(second, "SERIAL-2");
    const SRequestMask mask = kRequestDeviceId | kRequestSerialNumber;

    // The same structure is the filter and the result. The failed search must leave the serial
    // number in place, because the next search still filters by it; the successful one adds the
    // address and the model.
    SNetDeviceInfo wanted;
    wanted.m_serial_number = "SERIAL-2";
    EXPECT_FALSE(discoveryOf(first.address()).findDevice(wanted, mask));
    EXPECT_TRUE(discoveryOf(second.address()).findDevice(wanted, mask));
    EXPECT_STREQ(wanted.m_ip_address.c_str(), second.address().c_str());
    EXPECT_STREQ(wanted.m_model_name.c_str(), "KM-1710");

    SNetDeviceInfo byAddress;
    SNetDiscovery discovery = discoveryOf(first.address());
    ASSERT_TRUE(discovery.findDeviceByIP(first.address().c_str(), byAddress, mask));
    EXPECT_STREQ(byAddress.m_serial_number.c_str(), "SERIAL-1");

    // No device is started at this address, so the lookup has to end by its time-out.
    const LoopbackAddress silent = LoopbackAddress::leaseIPv4();
    EXPECT_FALSE(discovery.findDeviceByIP(silent.text().c_str(), byAddress, mask));
    // Knowing the address is not enough: the device answers, as the lookup above shows, but is
    // turned down because it is not of the wanted kind.
    EXPECT_FALSE(SNetDiscovery(kDiscoverFax, SNetDiscovery::P_IPV4)
                     .findDeviceByIP(first.address().c_str(), byAddress, kRequestDeviceId));
}

TEST(NetDiscoveryTest, BothProtocolsAskOverIPv6AfterASilentIPv4Request)
{
    SimulatedDevice::Options options;
    // The device must also listen on IPv6, as the IPv4 target of this search leads nowhere.
    options.ipv6 = true;
    SimulatedDevice device(KorvaneDeviceProfile::colour(), options);
    const LoopbackAddress silent = LoopbackAddress::leaseIPv4();
    SNetDiscovery discovery = discoveryOf(silent.text(), "::1");

    std::list<SNetDeviceInfo> devices;
    // Only the description is requested, so the device needs no call of completeForDiscovery().
    // The list stays empty although the IPv6 target would answer, because the protocol is still
    // IPv4.
    discovery.getDevices(devices, true, kRequestDescription);
    EXPECT_TRUE(devices.empty());

    discovery.setProtocol(SNetDiscovery::P_BOTH);
    discovery.getDevices(devices, true, kRequestDescription);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_STREQ(devices.front().m_ip_address.c_str(), "::1");
    EXPECT_STREQ(devices.front().m_description.c_str(), "Korvane KC-2860 MFP; OS 2.14.0; Engine 1.30.08");
}

TEST(NetDiscoveryTest, WantedFactsMatchWhenFilled)
{
    SNetDeviceInfo candidate;
    candidate.m_ip_address = "2001:db8::7";
    candidate.m_alternate_address = "fe80::7";
    candidate.m_serial_number = "SERIAL-1";
    candidate.m_system_name = "front-desk";
    candidate.m_port = 161;

    SNetDeviceInfo wanted;
    // Empty fields set no condition, so an empty description matches any candidate.
    EXPECT_TRUE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    wanted.m_alternate_address = "fe80::7";
    EXPECT_TRUE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    // With no first address given, the alternate one is compared and a difference is decisive.
    wanted.m_alternate_address = "fe80::8";
    EXPECT_FALSE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    // The first address decides when given; the second is then not compared.
    wanted.m_ip_address = "2001:db8::7";
    EXPECT_TRUE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    // Serial numbers are compared with regard to case.
    wanted.m_serial_number = "serial-1";
    EXPECT_FALSE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    wanted.m_serial_number = "SERIAL-1";
    // System name, port and interface count all differ from the candidate here, yet the match
    // holds: they take no part in the comparison.
    wanted.m_system_name = "elsewhere";
    wanted.m_port = 80;
    wanted.m_interface_count = 3;
    EXPECT_TRUE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
    // A wanted hardware address does count, and a candidate without one fails it.
    wanted.m_hardware_address = "00 15";
    EXPECT_FALSE(SNetDiscovery::isInfoEqual2Etalon(wanted, candidate));
}
