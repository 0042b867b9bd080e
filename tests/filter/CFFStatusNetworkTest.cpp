/*
 * Feeds device URIs to the CFFStatus reader and checks both the status it returns and the exact
 * text it writes to standard error. A simulated device supplies the two sources a network read
 * draws on: a short SNMP value with state and toner levels, and an XML document fetched over HTTP.
 * Tests break one source at a time, so the messages show at which stage a read gave up. Counts of
 * document requests and times on the clock show how often and how fast a download is tried again.
 */
#include "filter/CFFConstants.h"
#include "filter/CFFStatus.h"
#include "model/TMXEventWait.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

const std::string kDocumentPath = "/glimra/gx.xml";
// Shared by two cases that fail for different reasons: a scheme that is not accepted although the
// address is good, and a URI with no host at all.
const std::string kNoAddress
    = "ERROR: The device URI names neither a network address nor a USB serial number.\n";

class CFFStatusNetworkTest : public ::testing::Test
{
protected:
    std::optional<CFFStatusInfo> read(const std::string& uri, std::string& messages)
    {
        // Capturing starts before the reader exists, so output from its constructor would count as
        // well. Google Test allows one capture at a time, so each start needs its matching
        // GetCapturedStderr().
        CaptureStderr();
        CFFStatus reader;
        std::optional<CFFStatusInfo> status = reader.getDeviceStatusInfoWithURI(uri.c_str());
        messages = GetCapturedStderr();
        return status;
    }
    std::string unreadable() const
    {
        return "ERROR: The printer at " + m_address + " answered, but its status details cannot be read.\n";
    }
    // Counts since the device was created or its record last cleared. A test that expects an exact
    // number after earlier reads has to call clearHttpRequests() first.
    size_t documentRequests() const
    {
        size_t count = 0;
        for (const auto& request : m_device.httpRequests())
            count += request.path == kDocumentPath;
        return count;
    }

    // The device is built from the profile and the address is taken from the device, so these
    // three must stay in this order.
    KorvaneDeviceProfile m_profile = KorvaneDeviceProfile::colour();
    SimulatedDevice m_device {m_profile};
    const std::string m_address = m_device.address();
};

} // namespace

TEST_F(CFFStatusNetworkTest, TheQueuesOwnDeviceURIs)
{
    struct Case
    {
        std::string uri;
        bool read;
        std::string messages;
    };
    // For an ipp URI the path decides: "/ipp/print" is the device itself, while "/printers/queue"
    // is taken for a shared queue and gives a debug line but no error.
    const Case cases[] = {
        {"socket://" + m_address + ":9100", true, ""},
        {"ipp://" + m_address + "/ipp/print", true, ""},
        {"lpd://" + m_address + "/queue", true, ""},
        // Another computer's queue: nothing failed.
        {"ipp://" + m_address + "/printers/queue", false,
            "DEBUG: getDeviceStatusInfoWithURI : Shared printer URI  = " + m_address + "\n"},
        // No DNS-SD daemon answers here, so the Bonjour name resolves to nothing.
        {"dnssd://Office._pdl-datastream._tcp.local./?bidi", false,
            "DEBUG: getDeviceStatusInfoWithURI : Port has no info\n"
            "ERROR: The printer \"Office\" cannot be found on the network.\n"},
        {"http://" + m_address + "/", false,
            "DEBUG: getDeviceStatusInfoWithURI : Port has no info\n" + kNoAddress},
        {"socket:///nohost", false,
            "DEBUG: getHostForPrinter() could not get the host from the device URI.\n"
            "DEBUG: getDeviceStatusInfoWithURI : Port has no info\n" + kNoAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        std::string messages;
        const auto status = read(c.uri, messages);
        EXPECT_EQ(status.has_value(), c.read);
        EXPECT_EQ(messages, c.messages);
    }
    // The cases above have fetched the document too. Without clearing, the final count of one
    // would include their requests.
    m_device.clearHttpRequests();
    std::string messages;
    const auto status = read("socket://" + m_address, messages);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->tonerCode, std::vector<std::string>({"TonerK", "TonerC", "TonerM", "TonerY"}));
    EXPECT_EQ(status->tonerLevel, std::vector<int>({80, 65, 50, 35}));
    EXPECT_EQ(status->statusType, 0);
    EXPECT_EQ(status->statusCode, "Ready");
    EXPECT_EQ(documentRequests(), 1u);
}

TEST_F(CFFStatusNetworkTest, AnIPv6Device)
{
    // Runs beside the fixture's own device, so the request is looked for in this one's record to
    // prove that the IPv6 address was used.
    SimulatedDevice device(m_profile, {.address = {}, .ipv6 = true});
    std::string messages;
    const auto status = read("socket://[::1]:9100", messages);
    ASSERT_TRUE(status) << messages;
    EXPECT_EQ(status->tonerLevel, std::vector<int>({80, 65, 50, 35}));
    ASSERT_FALSE(device.httpRequests().empty());
    // The brackets belong to the address in a Host header, but the port 9100 of the URI does not
    // appear: it is not the port the document is fetched from.
    EXPECT_EQ(device.httpRequests().front().header("Host"), "[::1]");
}

TEST_F(CFFStatusNetworkTest, BonjourNamesSplitIntoServiceTypeAndDomain)
{
    struct Case
    {
        const char* host;
        bool found;
        const char* name;
        const char* type;
        const char* domain;
    };
    // The dot after the name is dropped, while type and domain keep their closing dots:
    // "Office._pdl-datastream._tcp.local." gives "Office", "_pdl-datastream._tcp." and "local.".
    // What follows the matched type becomes the domain, even if it holds a second type.
    const Case cases[] = {
        {"Office._pdl-datastream._tcp.local.", true, "Office", "_pdl-datastream._tcp.", "local."},
        {"Front Desk._ipp._tcp.local.", true, "Front Desk", "_ipp._tcp.", "local."},
        // The LPD type is looked for first.
        {"A._printer._tcp.B._ipp._tcp.local.", true, "A", "_printer._tcp.", "B._ipp._tcp.local."},
        {"Office._http._tcp.local.", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string name;
        std::string type;
        std::string domain;
        ASSERT_EQ(CFFStatus::splitServiceName(c.host, name, type, domain), c.found) << c.host;
        if (c.found) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(domain, c.domain);
        }
    }
    // The value ends at "&", is percent-decoded and put in lower case: "AB%2DC1" becomes "AB-C1"
    // and then "ab-c1". A URI without a serial number gives an empty string.
    EXPECT_EQ(CFFStatus::serialNumberOfURI("usb://Korvane/KC?serial=AB%2DC1&interface=1"), "ab-c1");
    EXPECT_EQ(CFFStatus::serialNumberOfURI("usb://Korvane/KC"), "");
}

TEST_F(CFFStatusNetworkTest, StatusValuesOfTheWrongShape)
{
    struct Case
    {
        const char* name;
        SnmpValue value;
        int result;
    };
    // One to eight bytes fit the buffer and are accepted. Nine are refused instead of being cut
    // off, and so are an empty value and one that is not a byte string.
    const Case cases[] = {
        {"eight bytes", SnmpValue::bytes({0x02, 0, 0, 3, 1, 2, 3, 4}), 1},
        {"fewer bytes", SnmpValue::bytes({0x04, 0, 0}), 1},
        {"nine bytes", SnmpValue::bytes({0, 0, 0, 0, 1, 2, 3, 4, 5}), -1},
        {"empty", SnmpValue::text(""), -1},
        {"an integer", SnmpValue::integer(7), -1},
    };
    CFFStatus reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.setSnmpValue(oids::kStatus, c.value);
        std::array<uint8_t, 8> buffer;
        // The filler makes untouched bytes visible: after an answer of three bytes, the last one
        // must be 0 and not 0xEE.
        buffer.fill(0xEE);
        ASSERT_EQ(reader.getNetworkStatusWithAddress(
                      m_address.c_str(), buffer.data(), buffer.size(), oids::kStatus),
            c.result);
        if (c.result == 1) {
            EXPECT_EQ(buffer[7], c.value.data().size() == 8 ? 4 : 0) << "the rest of the buffer is zeroed";
        }
    }
    // HTTP still works, but without the status value the device counts as not answering.
    m_device.removeSnmpValue(oids::kStatus);
    std::string messages;
    EXPECT_FALSE(read("socket://" + m_address, messages));
    EXPECT_EQ(messages,
        "DEBUG: getNetworkPrinterStatusWithAddress : Network connection fails\n"
        "DEBUG: getDeviceStatusInfoWithURI : Connection Fail\n"
        "ERROR: The printer at " + m_address + " does not answer.\n");
}

TEST_F(CFFStatusNetworkTest, FourFailedDownloadsGiveNoDocument)
{
    // A failed attempt's body is never taken for the document.
    m_device.setHttpHandler("GET", kDocumentPath, [&](const DeviceWebServer::Request&) {
        // The body is the genuine document, so the status code 500 is the only thing that can make
        // the attempt fail.
        return DeviceWebServer::Reply {500, m_profile.documents().at(kDocumentPath).bytes, "text/xml", {}};
    });
    std::string messages;
    EXPECT_FALSE(read("socket://" + m_address, messages));
    EXPECT_EQ(messages,
        "DEBUG: [File Saved]: GX.XML save failed.\nDEBUG: getDeviceStatusInfoWithURI : XML get Fail\n"
            + unreadable());
    EXPECT_EQ(documentRequests(), 4u);

    // A silent device: each attempt ends 10 s after its request went out.
    ScaledClock clock(100);
    ScopedClock installed(clock);
    m_device.setHttpHandler("GET", kDocumentPath, nullptr);
    m_device.clearHttpRequests();
    m_device.setHttpSilent(true);
    const auto start = TMXEventWait::now();
    EXPECT_FALSE(read("socket://" + m_address, messages));
    // Four attempts of 10 s each make 40 s, measured on the installed clock and not in real time.
    EXPECT_GE(TMXEventWait::now() - start, 40s);
    EXPECT_EQ(documentRequests(), 4u);
}

TEST_F(CFFStatusNetworkTest, ALaterAttemptsDocumentIsTaken)
{
    std::atomic<int> attempts {0};
    m_device.setHttpHandler("GET", kDocumentPath, [&](const DeviceWebServer::Request&) {
        // The first three requests are refused with 503 and the fourth gets the document, which is
        // the last attempt the reader makes.
        if (++attempts < 4)
            return DeviceWebServer::Reply {503, "", "text/plain", {}};
        return DeviceWebServer::Reply {200, m_profile.documents().at(kDocumentPath).bytes, "text/xml", {}};
    });
    std::string messages;
    const auto start = TMXEventWait::now();
    const auto status = read("socket://" + m_address, messages);
    ASSERT_TRUE(status) << messages;
    EXPECT_EQ(status->statusCode, "Ready");
    EXPECT_EQ(attempts.load(), 4);
    // A new attempt starts as soon as one fails: waiting one out would take its whole limit.
    EXPECT_LT(TMXEventWait::now() - start, CFF::kAttemptLimit);

    // A document that is not XML.
    m_device.setHttpHandler("GET", kDocumentPath, nullptr);
    m_device.setDocument(kDocumentPath, "<StatusMonitorInfo><Status>");
    EXPECT_FALSE(read("socket://" + m_address, messages));
    // This time the download itself worked, so the "save failed" line is absent. The closing error
    // is the same as for a failed download.
    EXPECT_EQ(messages, "DEBUG: getDeviceStatusInfoWithURI : XML get Fail\n" + unreadable());
}
