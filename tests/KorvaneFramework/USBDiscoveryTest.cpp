/*
 * Drives device discovery over a fake USB bus and checks the parser for the device ID texts that
 * discovery relies on. Tests attach devices with chosen serials, interfaces and ID texts, then
 * search by description, by functor or for a whole list. The backend is declared before the
 * searches, which find the devices attached to it. A mask selects which printers count, judged by
 * the MODE value in the ID.
 */
#include "KorvaneFramework/Cmn/SDeviceIdParser.h"
#include "KorvaneFramework/Cmn/SDiscoveryUtils.h"
#include "KorvaneFramework/Cmn/SUSBDiscovery.h"
#include "tests/support/FakeUSBBackend.h"

#include <gtest/gtest.h>

#include <string>

using namespace KorvaneFramework;
using namespace KorvaneFramework::DiscoverySDK;
using KorvaneFramework::Common::USB::SUSBDeviceInfo;
using namespace nexolt::testsupport;

namespace {

constexpr uint16_t kVendor = 0x0b7a;

// The wanted serial belongs to the second device, so the search must pass over the first one. The
// names come from the MDL and MFG values of the device ID, and the handle opened to read it must
// be closed again.
TEST(USBDiscoveryTest, FindDeviceBySerialFillsTheIdentity)
{
    FakeUSBBackend backend;
    backend.attach(kVendor, 0x4000, "OTHER");
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    printer->setDeviceId("MFG:Korvane;MDL:ZB-100;MODE:PCL,SCN;");

    SUSBDiscovery discovery;
    discovery.m_what_discover = kDiscoverAll;
    SUSBDeviceInfo info;
    info.m_serial_number = "SER";
    ASSERT_TRUE(discovery.findDevice(info));
    EXPECT_EQ(info.m_vendor_id, kVendor);
    EXPECT_EQ(info.m_product_id, 0x4012);
    EXPECT_STREQ(info.m_model_name.c_str(), "ZB-100");
    EXPECT_STREQ(info.m_vendor_name.c_str(), "Korvane");
    EXPECT_STREQ(info.m_registry_path.c_str(), "1-2");
    EXPECT_STREQ(info.m_ieee1284_id.c_str(), "MFG:Korvane;MDL:ZB-100;MODE:PCL,SCN;");
    EXPECT_EQ(backend.openHandles(), 0);
}

// An empty description matches the first device on the bus. That one is no printer, so the search
// fails without going on to the printer behind it, yet the description has already been filled
// from the hub.
TEST(USBDiscoveryTest, OnlyTheFirstMatchingDeviceIsExamined)
{
    FakeUSBBackend backend;
    auto hub = backend.attach(0x1d6b, 0x0002, "HUB");
    hub->setPrinterInterface(false);
    backend.attach(kVendor, 0x4012, "SER");
    SUSBDiscovery discovery;
    SUSBDeviceInfo any;
    EXPECT_FALSE(discovery.findDevice(any));
    EXPECT_STREQ(any.m_serial_number.c_str(), "HUB");
}

TEST(USBDiscoveryTest, MaskDecidesWhichPrintersConform)
{
    FakeUSBBackend backend;
    backend.attach(kVendor, 1, "SCAN")->setDeviceId("MFG:Korvane;MODE:PCL,SCN;");
    backend.attach(kVendor, 2, "NOMODE")->setDeviceId("MFG:Korvane;MDL:P;");
    auto unreadable = backend.attach(kVendor, 3, "UNREADABLE");
    // An empty answer stands for a device whose ID cannot be read.
    unreadable->answerDeviceId({});
    backend.attach(kVendor, 4, "NOTPRINTER")->setPrinterInterface(false);

    // A scanner has to announce SCN in its MODE value. For the printer mask a printer interface is
    // enough, even with no MODE or no readable ID, and only NOTPRINTER drops out.
    const struct
    {
        SWhatDiscover mask;
        std::vector<std::string> serials;
    } cases[] = {{kDiscoverScanner, {"SCAN"}}, {kDiscoverPrinter, {"SCAN", "NOMODE", "UNREADABLE"}}};
    for (const auto& c : cases) {
        SUSBDiscovery discovery;
        discovery.m_what_discover = c.mask;
        // Starts with one element to show that results are appended to the list and not put in its
        // place, hence the size plus one and the step past the first element.
        std::list<SUSBDeviceInfo> devices {SUSBDeviceInfo()};
        discovery.getDevices(devices);
        ASSERT_EQ(devices.size(), c.serials.size() + 1) << c.mask;
        auto device = std::next(devices.begin());
        for (const auto& serial : c.serials)
            EXPECT_EQ(std::string((device++)->m_serial_number.c_str()), serial);
    }

    // Returning true ends the search. NOMODE is attached second, so a count of 2 shows that the
    // later devices were not offered.
    struct Seeker : ISUSBSearchFunctor
    {
        bool execute(const SUSBDeviceInfo& info) override
        {
            ++seen;
            return std::string(info.m_serial_number.c_str()) == "NOMODE";
        }
        int seen = 0;
    } seeker;
    SUSBDiscovery discovery;
    EXPECT_TRUE(discovery.findDevice(seeker));
    EXPECT_EQ(seeker.seen, 2);
}

// Values end at a semicolon or at the end of the text and lose surrounding blanks and quotes. In
// "MODELXY" the key matches the first four letters, the L is skipped where the colon would stand,
// and "XY" is left.
TEST(USBDiscoveryTest, DeviceIdValues)
{
    const struct
    {
        const char* deviceId;
        const char* key;
        const char* value;
    } cases[] = {
        {"MFG:Korvane;MDL:ZB-100;", SECTION_MANUFACTURER, "Korvane"},
        {"MFG:Korvane;MDL:ZB-100;", SECTION_MODEL, "ZB-100"},
        {"MFG:Korvane;MDL:ZB-100", SECTION_MODEL, "ZB-100"},
        {"MFG:Korvane;", SECTION_MODEL, ""},
        {"MDL: \t\"ZB 100\" ;", SECTION_MODEL, "ZB 100"},
        {"MDL:\" \";", SECTION_MODEL, ""},
        // The key is a plain substring: "MODE" inside another key's text is found first.
        {"CMD:MODELXY;MODE:SCN;", SECTION_MODE, "XY"},
        {"MDL;", SECTION_MODEL, ""},
        {"MDL", SECTION_MODEL, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(SDeviceIdParser::GetValueFromString(c.deviceId, c.key).c_str(), c.value) << c.deviceId;

    EXPECT_TRUE(SDeviceIdParser::IsScanner("MODE:PCL,SCN;"));
    EXPECT_TRUE(SDeviceIdParser::IsFax("MODE:FAX2;"));
    // The plain fax check accepts FAX2 as well, but the FAX2 check does not accept FAX.
    EXPECT_FALSE(SDeviceIdParser::IsFax2("MODE:FAX;"));
    EXPECT_FALSE(SDeviceIdParser::IsScanner("MODE:scn;"));
    // Without a MODE value neither scanner nor fax can be established, while the printer mask
    // still passes.
    EXPECT_FALSE(SDeviceIdParser::IsWhatDiscover("MDL:X;", kDiscoverScanner | kDiscoverFax));
    EXPECT_TRUE(SDeviceIdParser::IsWhatDiscover("MDL:X;", kDiscoverPrinter));
    EXPECT_TRUE(SDeviceIdParser::IsWhatDiscover("MODE:FAX2;", kDiscoverFax));
}

} // namespace
