/*
 * Checks the USB side of the status reader, from the raw control requests up to the messages a
 * failed read prints. The fake backend stands in for the bus: printers attached to it record the
 * requests they get together with their times, and the tests compare those records with what the
 * reader returned. A full read finds the device by serial number, asks for the eight status bytes,
 * wakes the device if it sleeps and then fetches the XML document in blocks. A scaled clock
 * shortens the pauses between these steps.
 */
#include "filter/CFFStatus.h"
#include "filter/IOKyrUSB.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/WaitScaledClock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

constexpr int kVendor = 0x0b7a;
constexpr int kProduct = 0x4012;
constexpr uint8_t kStatusRequest = 2;
constexpr uint8_t kDocumentRequest = 13;
constexpr uint8_t kWakeRequest = 153;

FakeUSBPrinter::Bytes bytesOf(const std::string& text)
{
    return FakeUSBPrinter::Bytes(text.begin(), text.end());
}

// The letters repeat after 26 bytes, which does not divide a block of 255, so a block that is
// missing or stored at the wrong place changes the contents. The result is not XML, which matters
// where a full read is tried with it.
FakeUSBPrinter::Bytes pattern(size_t size)
{
    FakeUSBPrinter::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t('A' + i % 26);
    return bytes;
}

// 0xC1 is a vendor request that reads from an interface, so transfers of another type with the
// same number are left out. The order of sending is kept, and the tests compare times and values
// by position.
std::vector<FakeUSBPrinter::ControlRequest> requestsOf(const FakeUSBPrinter& printer, uint8_t request)
{
    std::vector<FakeUSBPrinter::ControlRequest> result;
    for (const auto& sent : printer.controlRequests()) {
        if (sent.requestType == 0xC1 && sent.request == request)
            result.push_back(sent);
    }
    return result;
}

class CFFStatusUSBTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeUSBPrinter> attachPrinter(const std::string& serial, int product = kProduct)
    {
        auto printer = m_backend.attach(kVendor, uint16_t(product), serial);
        // The first four bytes carry the state, all zero here, and the last four the levels of
        // black, cyan, magenta and yellow in percent.
        printer->setStatus({0x00, 0x00, 0x00, 0x00, 80, 65, 50, 35});
        printer->setStatusDocument(bytesOf(KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "KCMY")));
        return printer;
    }

    // The status that the reader gives for the URI, with what it wrote to standard error.
    std::optional<CFFStatusInfo> read(const char* uri, std::string& messages)
    {
        CaptureStderr();
        CFFStatus reader;
        std::optional<CFFStatusInfo> status = reader.getDeviceStatusInfoWithURI(uri);
        messages = GetCapturedStderr();
        return status;
    }

    // The device's pauses and the reader's run on this thread: its waits go five times faster, its work at
    // real speed.
    WaitScaledClock m_clock {5};
    ScopedClock m_installed {m_clock};
    // The reader and IOKyrUSB are not handed a backend: the fake takes effect by existing. A test
    // that creates another one inside its body is served by that one until it goes out of scope.
    FakeUSBBackend m_backend;
};

} // namespace

TEST_F(CFFStatusUSBTest, DeviceListAndRequests)
{
    IOKyrUSB usb;
    std::vector<KyrUSBDeviceEntry> list;
    // An empty bus is reported as a failure and not as a successful list of length 0.
    EXPECT_EQ(usb.getUsbDevList(list), -1) << "no device attached";
    EXPECT_TRUE(list.empty());

    auto wanted = attachPrinter("ZB7Q3AKC400123");
    // Same identifiers, listed after the wanted one.
    auto other = attachPrinter("ZB7Q3AKC400999");
    ASSERT_EQ(usb.getUsbDevList(list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].SerialNumber, "ZB7Q3AKC400123");
    EXPECT_EQ(list[0].Vid, kVendor);
    EXPECT_EQ(list[0].Pid, kProduct);

    std::array<uint8_t, 8> status {};
    // The serial number is given in lower case and still matches. Vendor and product are the same
    // for both printers, so it is the only thing that tells them apart.
    ASSERT_EQ(usb.initDevVID(kVendor, kProduct, "zb7q3akc400123"), 0);
    EXPECT_EQ(usb.getUsbDeviceRequestVID(0xC1, kStatusRequest, 0, 0, status.data(), 8, 5000), 8);
    // The handle has to be given back before openHandles() can be expected to be 0.
    usb.releasePDev();
    EXPECT_EQ(requestsOf(*wanted, kStatusRequest).size(), 1u) << "the device whose serial number matched";
    EXPECT_TRUE(requestsOf(*other, kStatusRequest).empty());
    EXPECT_EQ(m_backend.openHandles(), 0);

    EXPECT_EQ(usb.initDevVID(kVendor, kProduct, "nosuchserial"), -1);
    wanted->failControl(kStatusRequest, 0);
    ASSERT_EQ(usb.initDevVID(kVendor, kProduct, "ZB7Q3AKC400123"), 0);
    EXPECT_EQ(usb.getUsbDeviceRequestVID(0xC1, kStatusRequest, 0, 0, status.data(), 8, 5000), 0)
        << "a stalled request moves nothing";
}

TEST_F(CFFStatusUSBTest, StatusDocumentInBlocks)
{
    auto printer = attachPrinter("S1");
    struct Case
    {
        size_t size;
        size_t capacity;
        int result;
        std::vector<uint16_t> values;
    };
    // Value 0 opens the transfer and the blocks are numbered from 1. The counts fit blocks of 255
    // bytes, size / 255 + 1 of them: 300 needs two (255 and 45), while 510 needs three and 255
    // two, the last one empty. The 2000 bytes exceed a capacity of 1000, which is noticed after
    // request 0, before a block is fetched.
    const Case cases[] = {
        {300, 512000, 300, {0, 1, 2}},
        {510, 512000, 510, {0, 1, 2, 3}},
        {255, 512000, 255, {0, 1, 2}},
        {2000, 1000, -1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const FakeUSBPrinter::Bytes document = pattern(c.size);
        printer->setStatusDocument(document);
        // The printer keeps its record across the cases, so the number of earlier requests is
        // noted here and that many are cut from the front before comparing.
        const size_t before = requestsOf(*printer, kDocumentRequest).size();
        std::vector<uint8_t> buffer(c.capacity, 0xEE);
        ASSERT_EQ(IOKyrUSB::getXMLSpec(buffer.data(), buffer.size(), kVendor, kProduct, "s1"), c.result);
        std::vector<uint16_t> values;
        for (const auto& request : requestsOf(*printer, kDocumentRequest))
            values.push_back(request.value);
        values.erase(values.begin(), values.begin() + long(before));
        EXPECT_EQ(values, c.values);
        if (c.result > 0) {
            EXPECT_TRUE(std::equal(document.begin(), document.end(), buffer.begin()));
        }
    }

    const size_t before = requestsOf(*printer, kDocumentRequest).size();
    printer->refuseStatusDocument();
    std::vector<uint8_t> buffer(512000);
    EXPECT_EQ(IOKyrUSB::getXMLSpec(buffer.data(), buffer.size(), kVendor, kProduct, "S1"), -1);
    EXPECT_EQ(requestsOf(*printer, kDocumentRequest).size(), before + 1) << "no block after MPS-MODE";
    // The serial number is right but the product is not, and that alone is enough to find no
    // device.
    EXPECT_EQ(IOKyrUSB::getXMLSpec(buffer.data(), buffer.size(), kVendor, kProduct + 1, "S1"), -1);
}

TEST_F(CFFStatusUSBTest, ReadsTheDeviceThatTheURINames)
{
    // Attached first and left with its default levels, so a reader that took the first printer of
    // the same kind would return 80, 65, 50 and 35 and fail below.
    attachPrinter("ZB7Q3AKC400999");
    auto printer = attachPrinter("ZB7Q3AKC400123");
    // 0x06 sets two state bits at once, 0x02 and 0x04, to show which one decides the type. Among
    // the levels, 0x50 is 80, 0x28 is 40, and 0xFF is not a percentage but comes back as -1.
    printer->setStatus({0x06, 0x00, 0x00, 0x03, 0x50, 0x28, 0xFF, 0x05});
    std::string messages;
    const auto status = read("usb://Korvane/KC-2860%20MFP?serial=zb7q3akc400123&interface=1", messages);
    ASSERT_TRUE(status) << messages;
    EXPECT_EQ(status->tonerCode, std::vector<std::string>({"TonerK", "TonerC", "TonerM", "TonerY"}));
    EXPECT_EQ(status->tonerLevel, std::vector<int>({0x50, 0x28, -1, 5}));
    EXPECT_EQ(status->statusType, 1) << "the warning bit is tested first";
    EXPECT_EQ(status->statusCode, "TonerLow");
    EXPECT_EQ(messages, "");
    EXPECT_TRUE(requestsOf(*printer, kWakeRequest).empty());
}

TEST_F(CFFStatusUSBTest, WakesASleepingDeviceAndKeepsTheLevelsReadBefore)
{
    auto printer = attachPrinter("S1");
    // These levels differ from the default ones, so finding them in the result proves that they
    // come from the status read before the device was woken.
    printer->setStatus({0x00, 0x00, 0x00, 0x00, 40, 30, 20, 10});
    printer->setSleeping(true);
    std::string messages;
    const auto status = read("usb://Korvane/KC-2860?serial=S1", messages);
    ASSERT_TRUE(status) << messages;
    EXPECT_EQ(status->tonerLevel, std::vector<int>({40, 30, 20, 10}));
    EXPECT_EQ(status->statusCode, "Sleeping");
    EXPECT_EQ(requestsOf(*printer, kStatusRequest).size(), 1u) << "the status is not read again";
    const auto wake = requestsOf(*printer, kWakeRequest);
    const auto documents = requestsOf(*printer, kDocumentRequest);
    ASSERT_EQ(wake.size(), 1u);
    ASSERT_FALSE(documents.empty());
    // The reader gives the device two seconds between waking it and asking for the document. The
    // upper limit of three seconds would catch the pause being made twice.
    EXPECT_GE(documents.front().at - wake.front().at, 2000ms);
    EXPECT_LT(documents.front().at - wake.front().at, 3000ms);
}

TEST_F(CFFStatusUSBTest, ShortDocumentsAreAskedForAgainAFewTimes)
{
    auto printer = attachPrinter("S1");
    // The transfer itself works for this size, as it does for 300 and 510 bytes. The reader turns
    // the document down and starts again from request 0.
    printer->setStatusDocument(pattern(600));
    std::string messages;
    EXPECT_FALSE(read("usb://Korvane/KC-2860?serial=S1", messages));
    EXPECT_EQ(messages,
        "DEBUG: USB GX.XML download failed.\nDEBUG: getDeviceStatusInfoWithURI : XML get Fail\n"
        "ERROR: The USB printer with serial number S1 answered, but its status details cannot be read.\n");
    // Each attempt begins with value 0, so counting only those requests gives the number of
    // attempts, without the blocks in between.
    const auto headers = [&] {
        std::vector<FakeUSBPrinter::ControlRequest> result;
        for (const auto& request : requestsOf(*printer, kDocumentRequest)) {
            if (request.value == 0)
                result.push_back(request);
        }
        return result;
    }();
    // Ten attempts in all, then the reader gives up. The assertion also guards the access to the
    // first two entries below.
    ASSERT_EQ(headers.size(), 10u);
    EXPECT_GE(headers[1].at - headers[0].at, 1000ms);
}

TEST_F(CFFStatusUSBTest, DevicesThatCannotBeRead)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeUSBPrinter&)> fault;
        const char* uri;
        const char* messages;
    };
    // A status of three bytes is reported just like a stalled request, unlike the network reader,
    // which accepts a short value and fills it up with zeros. The serial number OTHER is looked
    // for on a bus that does hold a printer, so its message says that it is not connected.
    const Case cases[] = {
        {"not attached", [](FakeUSBPrinter&) {}, "usb://Korvane/KC-2860?serial=OTHER",
            "DEBUG: getDeviceStatusInfoWithURI : XML get Fail\n"
            "ERROR: No USB printer with serial number OTHER is connected.\n"},
        {"status stalls", [](FakeUSBPrinter& p) { p.failControl(kStatusRequest, 0); },
            "usb://Korvane/KC-2860?serial=S1",
            "DEBUG: getUSBPrinterStatusWithSerialNo : USB connection fails\n"
            "DEBUG: getDeviceStatusInfoWithURI : Connection Fail\n"
            "ERROR: The USB printer with serial number S1 does not answer.\n"},
        {"short status",
            [](FakeUSBPrinter& p) {
                p.answerControl(kStatusRequest, 0, {1, 2, 3});
            },
            "usb://Korvane/KC-2860?serial=S1",
            "DEBUG: getUSBPrinterStatusWithSerialNo : USB connection fails\n"
            "DEBUG: getDeviceStatusInfoWithURI : Connection Fail\n"
            "ERROR: The USB printer with serial number S1 does not answer.\n"},
        {"refuses its document", [](FakeUSBPrinter& p) { p.refuseStatusDocument(); },
            "usb://Korvane/KC-2860?serial=S1",
            "DEBUG: USB GX.XML download failed.\nDEBUG: getDeviceStatusInfoWithURI : XML get Fail\n"
            "ERROR: The USB printer with serial number S1 answered, but its status details cannot be "
            "read.\n"},
        {"no way to reach it", [](FakeUSBPrinter&) {}, "usb://Korvane/KC-2860",
            "DEBUG: getDeviceStatusInfoWithURI : Port has no info\n"
            "ERROR: The device URI names neither a network address nor a USB serial number.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own bus and printer, so a fault set by one cannot carry over to the
        // next.
        FakeUSBBackend backend;
        auto printer = backend.attach(kVendor, kProduct, "S1");
        printer->setStatusDocument(bytesOf(KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "K")));
        c.fault(*printer);
        std::string messages;
        EXPECT_FALSE(read(c.uri, messages));
        EXPECT_EQ(messages, c.messages);
        // A failed read must close its handle as well, whichever step it failed at.
        EXPECT_EQ(backend.openHandles(), 0);
    }
    // With nothing attached the list itself fails.
    FakeUSBBackend empty;
    std::string messages;
    EXPECT_FALSE(read("usb://Korvane/KC-2860?serial=S1", messages));
    EXPECT_EQ(messages,
        "DEBUG: getUSBPrinterStatusWithSerialNo : get usb dev list fail\n"
        "DEBUG: getUSBPrinterStatusWithSerialNo : USB connection fails\n"
        "DEBUG: getDeviceStatusInfoWithURI : Connection Fail\n"
        "ERROR: The USB printer with serial number S1 does not answer.\n");
}
