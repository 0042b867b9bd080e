/*
 * Checks how installed print queues become a list of printers: which queues are kept, in what
 * order, and with which address and state. Most tests start a private scheduler, add queues whose
 * URIs point at simulated network devices or a fake USB bus, call getPrinters() and compare the
 * records that come back. Devices, PPDs and the address table have to be in place before that
 * call, because the enumeration reads them while it runs. The last two tests use no fixture and
 * check the parsing of URIs and Bonjour host names on plain strings.
 */
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "platform/core/PropertyList.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

using namespace nexolt::testsupport;

namespace {

// The Korvane edition's main bundle, per-user folders of its own, and a private scheduler.
class EnumerationTest : public ::testing::Test
{
protected:
    // Writes a table with this one entry into the edition's per-user data file. The folder is made
    // first because it need not exist yet in a fresh edition. Call it before getPrinters(), which
    // looks there for known device URIs.
    void listInAddressTable(const QString& uri, const QString& address)
    {
        const QString path = TMXApplicationData::getApplicationDataFilePath();
        QDir().mkpath(QFileInfo(path).path());
        PropertyList::writeFile(path, QVariantMap{{"PrinterIPAddress",
                                                   QVariantList{QVariantMap{{"DeviceURI", uri},
                                                                            {"IPAddress", address}}}}});
    }

    // The file goes into the fixture's temporary folder, so the returned path is good until the
    // test ends. Two PPDs in one test need different names, since the name alone forms the path.
    std::filesystem::path ppd(const std::string& name, PpdDescription description)
    {
        const auto file = m_folder.path() / (name + ".ppd");
        writePpd(file, description);
        return file;
    }

    // The client library keeps the server it first read per thread: make it read the variable again.
    static void useScheduler(const std::filesystem::path& socket)
    {
        // CUPS takes an absolute socket path here as well as a host name, which lets a test point
        // the client at a file in its own folder.
        setenv("CUPS_SERVER", socket.c_str(), 1);
        cupsSetServer(nullptr);
    }

    // Gives null when the queue was not kept, so callers assert the result before they use it.
    static std::shared_ptr<TMXPrinter> find(const TMXPrinterArray& printers, const QString& queue)
    {
        for (const auto& printer : printers)
            if (printer->printerID() == queue)
                return printer;
        return nullptr;
    }

    // The edition is built before the test body runs and outlives the schedulers and devices that
    // are local to it.
    KorvaneEdition m_edition;
    TempFolder m_folder;
};

} // namespace

// Seven queues are added and five must remain. "Fax" is dropped for its fax PPD, and "Other" has
// nothing of the vendor in its name, URI or description. The others each show a different ground
// for being kept.
TEST_F(EnumerationTest, KeepsTheVendorsQueuesByTheirRules)
{
    CupsScheduler scheduler;
    SimulatedDevice listed(KorvaneDeviceProfile::colour());
    SimulatedDevice unlisted(KorvaneDeviceProfile::mono());
    const QString listedUri = QString::fromStdString("socket://" + listed.address());
    listInAddressTable(listedUri, QString::fromStdString(listed.address()));

    scheduler.addQueue({"Office", listedUri.toStdString(), ppd("office", {}), "Office colour"});
    scheduler.addQueue({"Hall", "socket://" + unlisted.address(), {}, "Hall mono"});
    // The %2F is an escaped slash, so the serial reads KM/0042. This test attaches no USB printer;
    // the queue has to be kept by what its own URI says.
    scheduler.addQueue({"Desk", "usb://Korvane/KM-1710?serial=KM%2F0042&interface=1", {}, "Desk"});
    scheduler.addQueue({"Korvane_Bonjour", "dnssd://Korvane%20KC-2860._pdl-datastream._tcp.local/", {}, {}});
    PpdDescription fax;
    fax.fax = true;
    PpdDescription lookalike;
    // The keyword stands here with a quoted value, while the fax field of the description stays
    // unset. The queue must still be listed, so finding the word cupsFax in a PPD is not enough to
    // drop it.
    lookalike.extraLines = {"*cupsFax: \"True\""};
    scheduler.addQueue({"Fax", "usb://Korvane/KC-2860?serial=F1", ppd("fax", fax), "Fax"});
    scheduler.addQueue({"FaxLookalike", "usb://Korvane/KC-2860?serial=F2", ppd("lookalike", lookalike), "Not a fax"});
    scheduler.addQueue({"Other", "lpd://127.0.0.1/queue", {}, "Another maker"});

    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();

    QStringList queues;
    for (const auto& printer : printers)
        queues.append(printer->printerID());
    // Sorting keeps this test to the question of which queues are kept; the next test covers their
    // order.
    queues.sort();
    // "Hall" is kept by its device's identity, "Office" by the address table.
    EXPECT_EQ(queues, (QStringList{"Desk", "FaxLookalike", "Hall", "Korvane_Bonjour", "Office"}));

    const auto office = find(printers, "Office");
    ASSERT_TRUE(office);
    EXPECT_EQ(office->printerName(), "Office colour");
    EXPECT_EQ(office->printerKind(), "Korvane KC-2860 MFP");
    EXPECT_EQ(office->printerDeviceURL(), listedUri);
    EXPECT_FALSE(office->deviceConfig()->isUSB());
    EXPECT_EQ(office->printerInfo()->ipAddressArray(), QStringList{QString::fromStdString(listed.address())});

    const auto desk = find(printers, "Desk");
    ASSERT_TRUE(desk);
    EXPECT_TRUE(desk->deviceConfig()->isUSB());
    // A USB queue has no network address, so its address list holds this marker instead.
    EXPECT_EQ(desk->printerInfo()->ipAddressArray(), QStringList{"PORT:USB"});

    const auto bonjour = find(printers, "Korvane_Bonjour");
    ASSERT_TRUE(bonjour);
    // The service name was not resolved to an address, yet the queue stays in the list, as
    // inactive and with "Unknown" in place of an address.
    EXPECT_EQ(bonjour->printerInfo()->ipAddressArray(), QStringList{"Unknown"});
    EXPECT_EQ(bonjour->printerInfo()->printerStatus(), TMXPrinterInfo::kInactive);

    const auto hall = find(printers, "Hall");
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->printerInfo()->printerStatus(), TMXPrinterInfo::kReady);
    // Bytes 4 to 7 are the toner levels in the order black, cyan, magenta, yellow. The mono device
    // reports 70 for black and 0x7F, which is 127 and so beyond 100 percent, for the three colours
    // it lacks.
    EXPECT_EQ(hall->statusByte(), (TMXPrinter::StatusBytes{0, 0, 0, 0, 70, 0x7F, 0x7F, 0x7F}));

    // The table keeps both network printers and gains nothing from USB or unresolved queues.
    const QString hallUri = QString::fromStdString("socket://" + unlisted.address());
    ASSERT_TRUE(TMXApplicationData::saveApplicationData(printers));
    // "Office" stands first although "Hall" sorts before it: the entry already in the table keeps
    // its place and the new one follows it.
    EXPECT_EQ(TMXApplicationData::readAddressTable(),
              (QVariantList{QVariantMap{{"DeviceURI", listedUri},
                                        {"IPAddress", QString::fromStdString(listed.address())}},
                            QVariantMap{{"DeviceURI", hallUri},
                                        {"IPAddress", QString::fromStdString(unlisted.address())}}}));
}

// The devices behind A and D hold back their SNMP answers while the one behind B and C does not,
// so a list built in order of arrival would start with "B_quick". E points at an address where no
// device is set up, and must still come last and not be lost. Two queues on one device remain two
// entries.
TEST_F(EnumerationTest, QueuesAreListedInTheSchedulersOrderWhateverAnswersFirst)
{
    CupsScheduler scheduler;
    SimulatedDevice slow(KorvaneDeviceProfile::colour());
    SimulatedDevice quick(KorvaneDeviceProfile::mono());
    slow.setSnmpDelay(std::chrono::milliseconds(60));
    const LoopbackAddress off = LoopbackAddress::leaseIPv4();
    // The scheduler lists its queues by name.
    const std::vector<std::pair<std::string, std::string>> queues
        = {{"A_slow", "socket://" + slow.address()}, {"B_quick", "socket://" + quick.address()},
            {"C_quick", "socket://" + quick.address()}, {"D_slow", "socket://" + slow.address()},
            {"E_off", "lpd://" + off.text() + "/korvane"}};
    for (const auto& [name, uri] : queues)
        scheduler.addQueue(name, uri);

    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();

    QStringList listed;
    for (const auto& printer : printers)
        listed.append(printer->printerID());
    EXPECT_EQ(listed, (QStringList {"A_slow", "B_quick", "C_quick", "D_slow", "E_off"}));
    ASSERT_EQ(printers.size(), 5);
    // Byte 5 is the cyan level: 65 from the colour device and 0x7F from the mono one. This shows
    // that a record in the right place also carries the state of its own device.
    EXPECT_EQ(printers[0]->statusByte()[5], 65);
    EXPECT_EQ(printers[1]->statusByte()[5], 0x7F);
    EXPECT_EQ(printers[4]->printerInfo()->printerStatus(), TMXPrinterInfo::kInactive);
}

namespace {

// A device that is switched off: its SNMP port takes every request and answers none, and counts them.
class SilentSnmpPort
{
public:
    // UDP port 161 is the standard port of an SNMP agent, so requests to this address arrive here
    // instead of being refused by the system. The constructor throws if the port cannot be had,
    // because a count of zero would then mean nothing.
    explicit SilentSnmpPort(const std::string& address) : m_socket(socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(161);
        inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0)
            throw std::runtime_error("cannot bind the silent SNMP port");
    }
    ~SilentSnmpPort() { close(m_socket); }

    // The requests that arrived since the last call.
    int takeRequests()
    {
        char datagram[1500];
        int count = 0;
        // One recv takes one datagram, whatever its length, and MSG_DONTWAIT makes it return -1
        // once the queue is empty, which ends the loop. A retry is a datagram of its own and is
        // counted too.
        while (recv(m_socket, datagram, sizeof datagram, MSG_DONTWAIT) >= 0)
            ++count;
        return count;
    }

private:
    int m_socket;
};

} // namespace

// The expected number of requests is measured, not written down, because it depends on retries and
// on how the library sends. Enumerating the queue must then cost exactly the same, so a second
// wait for the state would show up as extra requests.
TEST_F(EnumerationTest, ASwitchedOffDeviceIsWaitedForOnceForItsState)
{
    const LoopbackAddress off = LoopbackAddress::leaseIPv4();
    SilentSnmpPort port(off.text());
    const QString host = QString::fromStdString(off.text());
    // What one identity query and one state read cost the device, asked directly.
    TMXSNMPDeviceInfo::getValueForOID(TMX::kDeviceIDOID, host, TMX::kStringType);
    TMXPrinter alone;
    // The record is built by hand with just an address, which is what the state read needs to find
    // the device.
    alone.setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    alone.printerInfo()->setIpAddressArray({host});
    EXPECT_EQ(TMXSNMPDeviceInfo::getPrinterStatus(alone), TMXPrinterInfo::kInactive);
    // Taking the requests also empties the port, so the later count covers the enumeration alone.
    // The check against zero keeps the final comparison from passing as 0 equals 0.
    const int identityAndOneRead = port.takeRequests();
    ASSERT_GT(identityAndOneRead, 0);

    CupsScheduler scheduler;
    scheduler.addQueue("Annex", "lpd://" + off.text() + "/korvane");
    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();

    ASSERT_EQ(printers.size(), 1);
    EXPECT_EQ(printers[0]->printerInfo()->printerStatus(), TMXPrinterInfo::kInactive);
    EXPECT_EQ(printers[0]->printerInfo()->ipAddressArray(), QStringList{host});
    EXPECT_EQ(port.takeRequests(), identityAndOneRead);
}

// The serial in the URI is escaped and the attached printer's is not: KM%2F0042 has to be decoded
// to KM/0042 before they match. "Gone" names a serial that is not on the bus and is therefore
// dropped.
TEST_F(EnumerationTest, UsbQueuesAreKeptByTheAttachedPrinter)
{
    FakeUSBBackend usb;
    auto printer = usb.attach(0x0b7a, 0x4012, "KM/0042");
    printer->setDeviceId("MFG:Korvane;MDL:KM-1710;CMD:PJL;");
    // The first byte, 0x02, is what makes the state a warning, and byte 4 is the black level of 40
    // checked below.
    printer->setStatus({0x02, 0, 0, 0, 40, 0xFF, 0xFF, 0xFF});
    CupsScheduler scheduler;
    // A generic queue name and URI: only the attached printer says whose it is.
    scheduler.addQueue({"Desk", "usb://Generic/Printer?serial=KM%2F0042&interface=1", {}, "Desk"});
    scheduler.addQueue({"Gone", "usb://Generic/Printer?serial=ELSEWHERE", {}, "Gone"});

    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    ASSERT_EQ(printers.size(), 1);
    EXPECT_EQ(printers[0]->printerID(), "Desk");
    EXPECT_TRUE(printers[0]->deviceConfig()->isUSB());
    EXPECT_EQ(printers[0]->printerInfo()->printerStatus(), TMXPrinterInfo::kWarning);
    EXPECT_EQ(printers[0]->statusByte()[4], 40);
    // Reading the identity and the state opens the device; each handle must be closed again by the
    // time the list is returned.
    EXPECT_EQ(usb.openHandles(), 0);
}

TEST_F(EnumerationTest, NoSchedulerGivesAnEmptyList)
{
    // The socket file is not created, so connecting fails at once, and this must give an empty
    // list and not an error.
    useScheduler(m_folder.path() / "absent.sock");
    EXPECT_TRUE(TMXPrinterEnumerator::getPrinters().isEmpty());
}

// The socket listens but nothing accepts. The system still completes the connection from the
// backlog, so the client gets through and then waits for an answer; the call can return only if it
// gives up by itself.
TEST_F(EnumerationTest, ASchedulerThatNeverAnswersGivesAnEmptyList)
{
    const std::string socketPath = (m_folder.path() / "mute.sock").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is left out of the copy, so the path stays
    // terminated.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    useScheduler(socketPath);

    EXPECT_TRUE(TMXPrinterEnumerator::getPrinters().isEmpty());
    close(listener);
}

TEST(EnumeratorRoutines, HostOfANetworkUri)
{
    // The host "sockettipp" contains both "socket" and "ipp", so a scheme may be removed only at
    // the front. A query can follow the host without a slash, a URI may lack its scheme, and an
    // IPv6 address loses its brackets while its own colons are not taken for a port.
    const std::pair<QString, QString> cases[] = {
        {"ipp://192.168.1.20/ipp/print", "192.168.1.20"},
        {"lpd://sockettipp/queue", "sockettipp"},
        // The port stays in the URI; SNMP and HTTP reach the device on their own ports.
        {"socket://10.0.0.5:9100", "10.0.0.5"},
        {"ipp://10.0.0.5:631/ipp/print?waitjob=false", "10.0.0.5"},
        {"ipp://10.0.0.5?waitjob=false", "10.0.0.5"},
        {"10.0.0.7/queue", "10.0.0.7"},
        {"socket://[fe80::1]:9100", "fe80::1"},
        {"ipp://[2001:db8::5]/ipp", "2001:db8::5"},
        {"socket://", ""},
    };
    for (const auto& [uri, host] : cases)
        EXPECT_EQ(TMXPrinterEnumerator::getIPAddressFromURI(uri), host) << uri.toStdString();
}

TEST(EnumeratorRoutines, BonjourHostSplitsIntoNameTypeAndDomain)
{
    // The three parts are cut at the service type. The type keeps its closing dot, the dot before
    // it belongs to neither part, and the space in the name survives.
    const QString host = "Korvane KC-2860._ipp._tcp.local.";
    EXPECT_EQ(getServiceType(host), "_ipp._tcp.");
    EXPECT_EQ(getServiceName(host), "Korvane KC-2860");
    EXPECT_EQ(getServiceDomain(host), "local.");
    EXPECT_TRUE(getServiceType("printer.local").isNull());
    // A service that cannot be resolved gives an empty address; the second argument is the wait
    // allowed for it.
    EXPECT_TRUE(getIPAddress("http://x._ipp._tcp.local/", std::chrono::seconds(1)).isEmpty());
}
