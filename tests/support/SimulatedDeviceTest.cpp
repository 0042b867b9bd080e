/*
 * Runs real simulated devices and talks to them as outside clients do: snmpget for SNMP, httplib
 * for HTTP, TcpClient for the raw ports. The device tests set state through the device object,
 * send requests over the network, then check the replies and what the device recorded or kept. The
 * last two tests start the stand-alone program as a child process and judge it by its output and
 * exit code. Devices bind fixed ports, so two can run at once only because each leases an address
 * of its own.
 */
#include "tests/support/SimulatedDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/TcpClient.h"

#include <csignal>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSimDevice = NEXOLT_TESTSUPPORT_BIN_DIR "/nexolt-simdevice";

// The bytes of one octet-string object as snmpget reads them, or snmpget's whole output when it read none.
std::string snmpget(const std::string& address, const std::string& oid, const std::string& version = "1")
{
    // An IPv6 address needs the transport prefix and brackets, or its colons would run into the
    // port: ::1 becomes udp6:[::1]:161.
    const std::string agent
        = address.find(':') != std::string::npos ? "udp6:[" + address + "]:161" : address;
    // With -Ox strings come back as hex, so bytes that do not print survive; -r 0 with -t 5 means
    // one request and a wait of five seconds.
    const std::string output
        = ChildProcess::run({"snmpget", "-v" + version, "-c", "public", "-On", "-Ox", "-t", "5", "-r", "0",
                                "-M", "/dev/null", "-m", "", agent, oid})
              .output;
    const std::string marker = " = Hex-STRING: ";
    const size_t start = output.find(marker);
    if (start == std::string::npos)
        return output;
    std::string bytes;
    std::istringstream hex(output.substr(start + marker.size()));
    // Extraction skips spaces and line breaks and ends at the first text that is not hex: 73 69 78
    // becomes the bytes of "six".
    for (unsigned byte = 0; hex >> std::hex >> byte;)
        bytes += static_cast<char>(byte);
    return bytes;
}

const std::string& profileValue(const KorvaneDeviceProfile& profile, const char* oid)
{
    return profile.snmpValues().at(*SnmpOid::parse(oid)).data();
}

} // namespace

TEST(SimulatedDevice, TwoDevicesRunAtOnceEachWithItsOwnAddressAndValues)
{
    SimulatedDevice colour(KorvaneDeviceProfile::colour("colour-one"));
    SimulatedDevice mono(KorvaneDeviceProfile::mono("mono-two"));
    ASSERT_NE(colour.address(), mono.address());
    colour.setDocument("/Glimra/gx.xml", "<colour/>");
    mono.setDocument("/Glimra/gx.xml", "<mono/>");

    EXPECT_EQ(snmpget(colour.address(), oids::kSysName), "colour-one");
    EXPECT_EQ(snmpget(mono.address(), oids::kSysName), "mono-two");
    EXPECT_EQ(httplib::Client(colour.address(), 80).Get("/Glimra/gx.xml")->body, "<colour/>");
    EXPECT_EQ(httplib::Client(mono.address(), 80).Get("/Glimra/gx.xml")->body, "<mono/>");
    EXPECT_EQ(colour.httpRequests().size(), 1u);

    // Port 0 lets the system pick a free port, read back with port(). The handler takes input
    // until a read comes back empty and never answers, hence the empty reply.
    const TcpService& extra = mono.addTcpService(0, [](TcpConnection& connection) {
        while (!connection.read().empty()) {
        }
    });
    EXPECT_EQ(TcpClient::exchange(mono.address(), extra.port(), "@PJL INFO ID\r\n"), "");
    EXPECT_EQ(extra.received(), std::vector<std::string> {"@PJL INFO ID\r\n"});
}

TEST(SimulatedDevice, AnswersPjlQueriesAndRecordsEveryJob)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono());
    device.pjl().setStorageKind('2');
    device.pjl().setMemory(1024, 256);
    const std::string uel = "\x1B%-12345X";
    const std::string sizeJob = uel + "@PJL\r\n@PJL INQUIRE PSHDDSIZE\r\n" + uel;
    const std::string deleteJob = uel + "@PJL\r\n@PJL PSDELETEFONT NAME=Courier\r\n" + uel;

    EXPECT_EQ(TcpClient::exchange(device.address(), 9100, uel + "@PJL INFO STATUS\r\n" + uel),
        "@PJL INFO STATUS\r\nCODE=10001\r\nDISPLAY=\"Ready\"\r\nONLINE=TRUE\r\nFMU=GOOD\r\n\f");
    // Each number is right-aligned in 16 columns: 12 spaces before 1024, 13 before 256.
    EXPECT_EQ(TcpClient::exchange(device.address(), 9100, sizeJob),
        "@PJL INQUIRE PSHDDSIZE\r\n            1024             256\f");
    EXPECT_EQ(TcpClient::exchange(device.address(), 9100, deleteJob), "");
    device.pjl().setSilent(true);
    EXPECT_EQ(TcpClient::exchange(device.address(), 9100, sizeJob), "");

    // Silence suppresses the answer, not the recording: status, size, delete and the unanswered
    // size job make four, with the delete job at index 2.
    EXPECT_EQ(device.pjlJobs().size(), 4u);
    EXPECT_EQ(device.pjlJobs()[2], deleteJob);
}

TEST(SimulatedDevice, KeepsTheAddressBookItIsSent)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono());
    device.addressBook().setBook(std::string(4096, 'a'));
    // Lengths are given explicitly where the bytes hold zeros, at which a plain C string would
    // end. The header is 5 + 7 = 12 bytes.
    const std::string header = std::string("ABOOK", 5) + std::string(7, '\0');

    // The four bytes after the header are the size, high byte first: 0x00001000 is 4096.
    EXPECT_EQ(TcpClient::exchange(device.address(), 9403, AddressBookStore::readRequest()),
        header + std::string("\0\0\x10\0", 4) + std::string(4096, 'a'));
    EXPECT_EQ(TcpClient::exchange(
                  device.address(), 9403, AddressBookStore::writeRequest() + std::string(4096, 'b')),
        header + std::string(8, '\0'));
    EXPECT_EQ(device.addressBook().book(), std::string(4096, 'b'));
    device.addressBook().setWriteResult(1);
    // The forced result of 1 arrives in the last byte of the answer, and the book must keep the
    // 'b' bytes of the earlier write.
    EXPECT_EQ(TcpClient::exchange(
                  device.address(), 9403, AddressBookStore::writeRequest() + std::string(4096, 'c')),
        header + std::string("\0\0\0\0\0\0\0\x01", 8));
    EXPECT_EQ(device.addressBook().book(), std::string(4096, 'b'));
}

TEST(SimulatedDevice, ServesTheSettingsItStores)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    httplib::Client client(device.address(), 80);
    const std::string before = client.Get("/TMX/TMX.xml")->body;
    // Builds the body with the literal delimiter lines that the CGI splits on; the boundary named
    // in the content type differs from them.
    const auto store = [&client](const std::string& document) {
        const std::string body = "*---------Boundary---------*\r\nContent-Disposition: form-data; "
                                 "name=\"tmx_download\"\r\nContent-Type: application/octet-stream\r\n\r\n"
            + document + "\r\n\r\n*---------Boundary---------*--\r\n";
        return client.Post("/TMX/StoreTMX.cgi", body, "multipart/form-data; boundary=X")->status;
    };

    // A button press and a refused upload change nothing.
    ASSERT_EQ(store("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><PrinterSettingsInfo>"
                    "<TestPage CURRENT=\"PRESSED\" /></PrinterSettingsInfo></root>"),
        200);
    device.settingsUpload().setLogin("admin", "pw");
    ASSERT_EQ(store("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><Density CURRENT=\"5\"/>"
                    "</TMXInfo></root>"),
        401);
    EXPECT_EQ(client.Get("/TMX/TMX.xml")->body, before);
    device.settingsUpload().clearLogin();

    // A save sets the values it names, escaped as they came, and nothing else: not the rules' conditions
    // that name the same settings, not an element that the device does not have.
    ASSERT_EQ(store("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo><PowerSave CURRENT=\"Off\"/>"
                    "<Density CURRENT=\"5\"/><FaxHeader CURRENT=\"R&amp;D &quot;2&quot;\"/>"
                    "<NoSuchSetting CURRENT=\"1\"/></TMXInfo></root>"),
        200);
    // A second save, so the values from the first one must survive it. This setting is also named
    // in the rules checked last.
    ASSERT_EQ(store("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root><TMXInfo>"
                    "<AssignmentMethod CURRENT=\"AssignmentMethod_Static\"/></TMXInfo></root>"),
        200);
    const std::string after = client.Get("/TMX/TMX.xml")->body;
    const auto settings = [](const std::string& document) {
        return document.substr(0, document.find("<Dependencies>"));
    };
    const auto rules = [](const std::string& document) {
        return document.substr(document.find("<Dependencies>"));
    };
    // The "CURRENT" of the first element of this name among the settings.
    const auto current = [&settings](const std::string& document, const std::string& name) {
        const std::string text = settings(document);
        // The space after the name keeps PowerSave from matching PowerSaveTime.
        const size_t tag = text.find("<" + name + " ");
        // The searched text is 9 characters long, so value points at the first character inside
        // the quotes, the 5 in the case of Density.
        const size_t value = text.find("CURRENT=\"", tag) + 9;
        return text.substr(value, text.find('"', value) - value);
    };
    // PowerSaveTime and Quiet are in neither save, so they have to keep the values they had.
    // FaxHeader is compared in its escaped form.
    const std::vector<std::pair<std::string, std::string>> expected {{"PowerSave", "Off"}, {"Density", "5"},
        {"FaxHeader", "R&amp;D &quot;2&quot;"}, {"AssignmentMethod", "AssignmentMethod_Static"},
        {"PowerSaveTime", "Min15"}, {"Quiet", "Quiet_Off"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(current(after, name), value) << name;
    EXPECT_EQ(settings(after).find("NoSuchSetting"), std::string::npos);
    // The rules' conditions that name a saved setting keep their own values.
    const auto count = [](const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    // Had the save reached the rules, these would read AssignmentMethod_Static and the count would
    // drop below three.
    EXPECT_EQ(count(rules(after), "<AssignmentMethod CURRENT=\"AssignmentMethod_DHCP\"/>"), 3u);
}

TEST(SimulatedDevice, ProfilesServeTheIdentityStatusAndSystemTexts)
{
    const KorvaneDeviceProfile profile = KorvaneDeviceProfile::mono();
    SimulatedDevice device(profile);

    for (const char* oid : {oids::kDeviceId, oids::kStatus, oids::kSysName, oids::kSysLocation})
        EXPECT_EQ(snmpget(device.address(), oid), profileValue(profile, oid)) << oid;
    const std::string& identity = profileValue(profile, oids::kDeviceId);
    EXPECT_TRUE(identity.starts_with("MFG:Korvane;")) << identity;
    EXPECT_NE(identity.find("MDL:" + profile.model() + ";"), std::string::npos) << identity;
    EXPECT_EQ(profileValue(profile, oids::kStatus).size(), 8u);
}

TEST(SimulatedDevice, ServesIPv6WhenAsked)
{
    {
        // Holding the lease keeps other devices of the harness off ::1, so open ports belong to an
        // outside program. The block gives it back before the device is built, whose constructor
        // would otherwise wait for ::1 forever.
        const LoopbackAddress lease = LoopbackAddress::leaseIPv6();
        if (LoopbackAddress::devicePortsTaken(lease.text()))
            GTEST_SKIP() << "a program outside the harness serves [::1]:161 or [::1]:80";
    }
    SimulatedDevice::Options options;
    options.ipv6 = true;
    SimulatedDevice device(KorvaneDeviceProfile::colour("six"), options);
    ASSERT_EQ(device.ipv6Address(), "::1");
    device.setDocument("/images/KC-2860.gif", "GIF89a", "image/gif");

    // The agent's start probe asks the IPv4 address alone, so this is the first query over the
    // IPv6 transport.
    EXPECT_EQ(snmpget("::1", oids::kSysName, "2c"), "six");
    EXPECT_EQ(httplib::Client("::1", 80).Get("/images/KC-2860.gif")->body, "GIF89a");
}

TEST(SimulatedDevice, AnAddressIsLeasedToOneHolderAtATime)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono());

    EXPECT_THROW(LoopbackAddress::lease(device.address()), std::runtime_error);
    const LoopbackAddress other = LoopbackAddress::leaseIPv4();
    EXPECT_NE(other.text(), device.address());
    // The check looks at ports, not leases: the second address is leased but serves nothing, so it
    // counts as free.
    EXPECT_TRUE(LoopbackAddress::devicePortsTaken(device.address()));
    EXPECT_FALSE(LoopbackAddress::devicePortsTaken(other.text()));
    for (const std::string wrong : {"127.0.0.1", "127.0.0.255", "127.0.0.02", "10.0.0.2", "127.0.0."})
        EXPECT_THROW(LoopbackAddress::lease(wrong), std::invalid_argument) << wrong;
}

TEST(SimulatedDevice, StandAloneProgramRunsUntilTerminated)
{
    // The program leases the address it is given; another test may take a free one first, so try again.
    std::string address;
    std::unique_ptr<ChildProcess> program;
    for (int attempt = 0; attempt < 5 && !program; ++attempt) {
        // The temporary lease ends with this statement, which frees the address for the child to
        // lease.
        address = LoopbackAddress::leaseIPv4().text();
        program = std::make_unique<ChildProcess>(std::vector<std::string> {
            kSimDevice, "--address", address, "--profile", "mono", "--name", "standalone"});
        // Only an address in use leads to a new attempt; after another failure the program is kept
        // so that its output shows up in the assertion.
        if (!program->waitForOutput("ready at " + address, 30s)
            && program->output().find("in use") != std::string::npos)
            program.reset();
    }
    ASSERT_TRUE(program && program->output().find("ready at") != std::string::npos) << program->output();

    EXPECT_EQ(snmpget(address, oids::kSysName), "standalone");

    program->signal(SIGTERM);
    EXPECT_EQ(program->wait(30s), 0) << program->output();
}

TEST(SimulatedDevice, StandAloneProgramRefusesBadArguments)
{
    // In order: no arguments, no profile, an unknown profile, an option without its value, an
    // unknown option. Exit code 2 tells these from a failed start, which gives 1.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>> {{},
             {"--address", "127.0.0.9"}, {"--address", "127.0.0.9", "--profile", "sepia"},
             {"--address", "127.0.0.9", "--profile"}, {"--profile", "mono", "--colour", "x"}}) {
        std::vector<std::string> argv {kSimDevice};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(ChildProcess::run(argv).exitCode, 2) << testing::PrintToString(arguments);
    }
}
