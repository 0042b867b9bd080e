/*
 * Exercises the static USB helper functions one at a time against a fake bus: finding a device,
 * reading its device ID, recognising printer interfaces, detecting pipes, configuring, control
 * requests and escaping text to ASCII. A test attaches a device, finds its service by serial, and
 * opens a device or interface handle on that service when the helper needs one. The fake records
 * requests, opens and configuration changes, so tests can also assert that the hardware was left
 * alone.
 */
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBDeviceProperty.h"
#include "KorvaneFramework/Cmn/SUSBHelper.h"
#include "tests/support/FakeUSBBackend.h"

#include <gtest/gtest.h>

#include <string>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Common::USB;
using namespace nexolt::testsupport;

namespace {

constexpr uint16_t kVendor = 0x0b7a;

// Pairs the same device with interface number 0; nothing is searched or opened.
SUSBService firstInterfaceOf(const SUSBService& device)
{
    return {device.device, 0};
}

// Uses EXPECT because ASSERT needs a function that returns void. If the search fails, the test
// goes on with whatever service it left.
SUSBService deviceWithSerial(const char* serial)
{
    SUSBDeviceInfo wanted;
    wanted.m_serial_number = serial;
    SUSBService service;
    EXPECT_TRUE(SUSBHelper::findDevice(wanted, true, service));
    return service;
}

// Fields left unset in the description are wildcards, and a successful search fills them in. An
// entirely empty description therefore takes the first device on the bus, whatever its kind.
TEST(USBHelperTest, FindDeviceMatchesSetFieldsAndFillsTheInfo)
{
    FakeUSBBackend backend;
    auto other = backend.attach(0x1234, 0x0001, "HUB");
    other->setPrinterInterface(false);
    auto printer = backend.attach(kVendor, 0x4012, "SER-2");
    printer->setNames("Korvane", "ZB-200");

    SUSBDeviceInfo any;
    SUSBService service;
    EXPECT_TRUE(SUSBHelper::findDevice(any, true, service));
    EXPECT_STREQ(any.m_serial_number.c_str(), "HUB");
    EXPECT_EQ(service.device->path, "1-1");

    SUSBDeviceInfo wanted;
    wanted.m_serial_number = "SER-2";
    ASSERT_TRUE(SUSBHelper::findDevice(wanted, false, service));
    EXPECT_EQ(wanted.m_vendor_id, kVendor);
    EXPECT_EQ(wanted.m_product_id, 0x4012);
    EXPECT_STREQ(wanted.m_model_name.c_str(), "ZB-200");
    EXPECT_STREQ(wanted.m_vendor_name.c_str(), "Korvane");
    EXPECT_STREQ(wanted.m_registry_path.c_str(), "1-2");
    EXPECT_NE(wanted.m_location_id, 0u);

    // Texts compare exactly, case included; an unreadable property never matches a wanted value.
    SUSBDeviceInfo lower;
    lower.m_serial_number = "ser-2";
    EXPECT_FALSE(SUSBHelper::findDevice(lower, true, service));
    // The description still holds every value found earlier, and the device has lost only its
    // serial; that one unreadable field is enough to reject it.
    printer->setSerialNumber(std::nullopt);
    EXPECT_FALSE(SUSBHelper::findDevice(wanted, true, service));
}

// An ID answer starts with a two-byte length, high byte first, that counts itself. A text of 62
// characters gives 64 (00 40), and 252 characters give 254 (00 FE).
TEST(USBHelperTest, DeviceIdAnswerLengths)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    const SUSBService interface = firstInterfaceOf(deviceWithSerial("SER"));
    SUSBInterfaceHandle handle(interface);

    struct Case
    {
        std::string deviceId;
        int result;
        size_t requests;
    };
    // Length bytes 00 40: one request; 00 FE: asked again at 254 bytes.
    const Case cases[] = {
        {std::string(62, 'a'), kIOReturnSuccess, 1},
        {std::string(252, 'b'), kIOReturnSuccess, 2},
    };
    for (const Case& c : cases) {
        printer->setDeviceId(c.deviceId);
        // The fake's request log keeps growing across cases, so only the entries added after this
        // point belong to the current one.
        const size_t before = printer->controlRequests().size();
        TKFString text;
        EXPECT_EQ(SUSBHelper::getDeviceId(&handle, text, 5000), c.result);
        EXPECT_EQ(std::string(text.c_str()), c.deviceId);
        const auto requests = printer->controlRequests();
        ASSERT_EQ(requests.size() - before, c.requests);
        EXPECT_EQ(requests[before].requestType, 0xA1);
        EXPECT_EQ(requests[before].value, 0);
        EXPECT_EQ(requests[before].length, 256);
        // The repeated request asks for exactly the announced length, here 252 + 2 = 254, and not
        // for the initial 256 again.
        if (c.requests == 2) {
            EXPECT_EQ(requests.back().length, c.deviceId.size() + 2);
        }
    }

    // A length below 2, an answer of one byte and a stalled request are failures.
    for (const auto& raw : {FakeUSBPrinter::Bytes {0x00, 0x01, 'x'}, FakeUSBPrinter::Bytes {0x00}}) {
        printer->answerDeviceId(raw);
        TKFString text;
        EXPECT_EQ(SUSBHelper::getDeviceId(&handle, text, 5000), kIOReturnError);
    }
    // The length counts from the start; text beyond what arrived is not read.
    printer->answerDeviceId({0x00, 0x40, 'M', 'D', 'L', ':', 'X', ';'});
    TKFString text;
    EXPECT_EQ(SUSBHelper::getDeviceId(&handle, text, 5000), kIOReturnSuccess);
    EXPECT_STREQ(text.c_str(), "MDL:X;");
    // A null handle gives -1, not the kIOReturnError of a failed transfer.
    EXPECT_EQ(SUSBHelper::getDeviceId(nullptr, text, 5000), -1);
}

TEST(USBHelperTest, DeviceIdComesFromTheSystemWhenTheKernelDriverHasIt)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    printer->setKernelDriver(true);
    printer->setDeviceId("MFG:Korvane;MDL:Café;");

    SUSBDeviceInfo info;
    info.m_serial_number = "SER";
    SUSBService device;
    ASSERT_TRUE(SUSBHelper::findDevice(info, true, device));
    EXPECT_TRUE(SUSBHelper::isPrinterDevice(device, info));
    EXPECT_STREQ(info.m_ieee1284_id.c_str(), "MFG:Korvane;MDL:Caf\\u00e9;");
    EXPECT_TRUE(printer->controlRequests().empty());
    EXPECT_EQ(backend.openCount(), 0);
}

TEST(USBHelperTest, OnlyPrinterInterfacesAreAskedForTheDeviceId)
{
    FakeUSBBackend backend;
    auto scanner = backend.attach(kVendor, 0x5000, "SCANNER");
    scanner->setPrinterInterface(false);

    SUSBDeviceInfo info;
    // A marker that must survive both calls below, since neither obtains an ID to store.
    info.m_ieee1284_id = "before";
    const SUSBService device = deviceWithSerial("SCANNER");
    EXPECT_FALSE(SUSBHelper::isPrinterDevice(device, info));
    SUSBService printerInterface;
    EXPECT_FALSE(SUSBHelper::getPrinterDevice(device, printerInterface));
    EXPECT_TRUE(scanner->controlRequests().empty());

    // A printer interface whose device ID cannot be read is a printer all the same.
    auto printer = backend.attach(kVendor, 0x4012, "PRINTER");
    // An announced length of 1 is less than the two length bytes themselves, so reading the ID
    // fails although the interface is a printer's.
    printer->answerDeviceId({0x00, 0x01});
    EXPECT_TRUE(SUSBHelper::isPrinterDevice(deviceWithSerial("PRINTER"), info));
    EXPECT_STREQ(info.m_ieee1284_id.c_str(), "before");
    EXPECT_EQ(backend.openHandles(), 0);
}

TEST(USBHelperTest, DataPipesNeedBothDirections)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    printer->setBulkEndpoints(true, false);
    SUSBInterfaceHandle handle(firstInterfaceOf(deviceWithSerial("SER")));
    // The 9s show that the outputs are written even on failure: the direction that was found is
    // reported and the absent one is set to 0. A caller has to go by the result and not by one
    // pipe number.
    uint8_t inPipe = 9, outPipe = 9;
    uint16_t inSize = 9, outSize = 9;
    EXPECT_FALSE(SUSBHelper::detectDataChannelPipes(&handle, inPipe, inSize, outPipe, outSize));
    EXPECT_EQ(inPipe, 1);
    EXPECT_EQ(inSize, FakeUSBPrinter::kMaxPacketSize);
    EXPECT_EQ(outPipe, 0);
    EXPECT_EQ(outSize, 0);
}

// Selecting a configuration again can reset a device's state, so the helper first asks which one
// is active. It sets configuration 1 only when the answer is 0, meaning unconfigured.
TEST(USBHelperTest, ConfiguringLeavesAnActiveConfigurationAlone)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    {
        // The inner block closes this handle before the configuration is dropped, so the second
        // half starts with a new one.
        SUSBDeviceHandle device(deviceWithSerial("SER"));
        EXPECT_TRUE(SUSBHelper::tryConfigureDevice(&device));
        EXPECT_EQ(printer->setConfigurationCount(), 0);
    }
    printer->setConfiguration(0);
    SUSBDeviceHandle device(deviceWithSerial("SER"));
    EXPECT_TRUE(SUSBHelper::tryConfigureDevice(&device));
    EXPECT_EQ(printer->setConfigurationCount(), 1);
    int active = 0;
    EXPECT_EQ(device.getConfiguration(active), kIOReturnSuccess);
    EXPECT_EQ(active, 1);
}

TEST(USBHelperTest, EndpointZeroRequestNeedsADataStage)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, 0x4012, "SER");
    printer->answerControl(40, 0, {});
    printer->answerControl(41, 0, {1, 2, 3});
    SUSBDeviceHandle device(deviceWithSerial("SER"));
    uint8_t buffer[8] = {};
    // Starts at 7 to show that the count is reset. Request 40 is answered without data, which
    // counts as a failure even though the transfer itself went through.
    uint32_t done = 7;
    EXPECT_FALSE(SUSBHelper::requestOnEndpointZero(&device, 0xC1, 40, 0, 0, buffer, 8, done, 2000));
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(SUSBHelper::requestOnEndpointZero(&device, 0xC1, 41, 0, 0, buffer, 8, done, 2000));
    EXPECT_EQ(done, 3u);
    EXPECT_FALSE(SUSBHelper::requestOnEndpointZero(nullptr, 0xC1, 41, 0, 0, buffer, 8, done, 2000));
}

TEST(USBHelperTest, PropertiesInNonLossyASCII)
{
    // Backslashes are doubled so that the escapes stay unambiguous. The last text is U+1F5A8,
    // outside the 16-bit range: subtracting 0x10000 leaves 0xF5A8, whose upper bits 0x3D and lower
    // ten bits 0x1A8 give the surrogates d83d and dda8.
    const struct
    {
        const char* utf8;
        const char* ascii;
    } cases[] = {{"plain", "plain"}, {"a\\b", "a\\\\b"}, {"Caf\xC3\xA9", "Caf\\u00e9"},
        {"\xF0\x9F\x96\xA8", "\\ud83d\\udda8"}};
    for (const auto& c : cases) {
        TKFString out;
        EXPECT_TRUE(SUSBDeviceProperty::toNonLossyASCII(c.utf8, strlen(c.utf8), 255, out)) << c.utf8;
        EXPECT_STREQ(out.c_str(), c.ascii);
    }
    TKFString out;
    // One escape takes six characters and the limit is five, so the conversion fails and does not
    // cut the escape in half.
    EXPECT_FALSE(SUSBDeviceProperty::toNonLossyASCII("\xC3\xA9", 2, 5, out));
    // A lead byte without its continuation is malformed UTF-8 and is rejected whatever the limit.
    EXPECT_FALSE(SUSBDeviceProperty::toNonLossyASCII("\xC3", 1, 255, out));
}

} // namespace
