/*
 * Runs the SNMP queries for a network printer against a simulated device and compares what ends up
 * in the printer's info and device config with the values the device was given. A test changes
 * single SNMP values or HTTP documents, repeats the query and reads the same printer again, so
 * facts stored by one call are still visible after the next. The device's HTTP log and the shared
 * count of SNMP requests show what was asked and, just as important, what was not. Later tests
 * cover tray tables, single values, IPv6 and the capability document.
 */
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXApplicationData.h"
#include "model/TMXCapXMLDownloader.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPGet.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/SimulatedDevice.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace nexolt::testsupport;

namespace {

// A network printer on a simulated device, with the Korvane edition's per-user folders of its own.
class SNMPDeviceInfoTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the device already has an address to put in the
    // printer's URL.
    void SetUp() override
    {
        m_printer = printerAt(address());
    }

    // Takes the address as a parameter so that a test with a second device, such as the IPv6 one,
    // gets a printer set up in the same way. The info and config objects must be attached before
    // the address array is filled, because printerInfo() is dereferenced for it.
    static std::shared_ptr<TMXPrinter> printerAt(const QString& address)
    {
        auto printer = std::make_shared<TMXPrinter>();
        printer->setPrinterDeviceURL("socket://" + address + ":9100");
        printer->setPrinterKind("Korvane KC-2860 MFP KPDL");
        printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        printer->printerInfo()->setIpAddressArray({address});
        return printer;
    }

    QString address() const { return QString::fromStdString(m_device.address()); }
    TMXPrinterInfo& info() const { return *m_printer->printerInfo(); }

    // Counts exact path matches over the device's whole log, so a total that is still 1 after a
    // second update means that nothing was fetched again.
    size_t requestsOf(const std::string& path) const
    {
        size_t count = 0;
        for (const auto& request : m_device.httpRequests())
            count += request.path == path;
        return count;
    }

    // Rebuilds the expected cache path: a folder named after the model, a fixed base name and the
    // extension of the picture name the device reported.
    static QString cachedPicture(const QString& model, const QString& extension)
    {
        return TMXApplicationData::getPrinterImageFilePath() + "/" + model + "/printerImage." + extension;
    }

    // Adds the trays to a copy, so m_profile keeps its own and calls do not pile up. Clearing the
    // device first keeps rows of an earlier call, such as index 4 in the gap test, out of the next
    // table.
    void setTrays(const std::vector<std::pair<int, KorvaneDeviceProfile::Tray>>& trays)
    {
        KorvaneDeviceProfile profile = m_profile;
        for (const auto& [index, tray] : trays)
            profile.addTray(index, tray);
        m_device.clearSnmpValues();
        m_device.loadSnmpValues(profile);
    }

    // Declared first, so it is constructed before the device and the printer and destroyed after
    // them.
    KorvaneEdition m_edition;
    KorvaneDeviceProfile m_profile = KorvaneDeviceProfile::colour();
    // Initialised from m_profile, so it has to stay below it.
    SimulatedDevice m_device {m_profile};
    std::shared_ptr<TMXPrinter> m_printer;
};

// Keeps the order of the rows, so one comparison checks the names, their number and their order.
QStringList trayNames(const QList<std::shared_ptr<TMXPaperInfo>>& trays)
{
    QStringList names;
    for (const auto& tray : trays)
        names.append(tray->input());
    return names;
}

} // namespace

// The first update stores the facts, downloads the picture the device names and files it under the
// model name. The second finds that gif in place and sends no HTTP request for it.
TEST_F(SNMPDeviceInfoTest, DeviceFactsAndPicture)
{
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(info().modelName(), "Korvane KC-2860 MFP");
    EXPECT_EQ(info().hostName(), "KC2860-0A1B2C");
    EXPECT_EQ(info().serialNumber(), "ZB7Q3AKC400123");
    EXPECT_EQ(info().hardwareAddress(), "00-15-99-A4-C2-0E");
    EXPECT_EQ(info().location(), "Second floor, room 214");
    EXPECT_TRUE(m_printer->deviceConfig()->isTMXSupported());
    EXPECT_TRUE(m_printer->deviceConfig()->isCHXSupported());

    const QString picture = cachedPicture("Korvane KC-2860 MFP", "gif");
    EXPECT_EQ(info().printerImagePath(), picture);
    // Reading the file back proves that the bytes reached the disk, not just that a path was set.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), KorvaneDeviceDocuments::printerImage());
    EXPECT_EQ(requestsOf("/images/KC-2860.gif"), 1u);

    // A cached picture is not fetched again.
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(requestsOf("/images/KC-2860.gif"), 1u);
    EXPECT_EQ(info().printerImagePath(), picture);
}

// The model name is the MFG value, a space and the MDL value. Without MFG the space remains, which
// gives " Model 100". In the third case the later "MDL:" inside the DES field replaces the first
// one, so the result ends in "Other". The last field needs no closing semicolon.
TEST_F(SNMPDeviceInfoTest, ModelNameFromTheDeviceID)
{
    const std::pair<std::string, QString> cases[] = {
        {"MFG:Korvane;CMD:PJL;MDL:Model 100", "Korvane Model 100"},
        {"CMD:PJL;MDL:Model 100;", " Model 100"},
        {"MFG:Korvane;MDL:Model 100;DES:MDL:Other", "Korvane Other"},
    };
    for (const auto& [deviceID, model] : cases) {
        m_device.setSnmpValue(oids::kDeviceId, SnmpValue::text(deviceID));
        TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer);
        EXPECT_EQ(info().modelName(), model) << deviceID;
    }
}

// A missing device ID and no answer at all end alike: the update returns false and the facts held
// before stay.
TEST_F(SNMPDeviceInfoTest, SilentOrNamelessDeviceKeepsItsFacts)
{
    info().setModelName("Korvane Old");
    info().setSerialNumber("OLD");
    m_device.removeSnmpValue(oids::kDeviceId);
    EXPECT_FALSE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(info().modelName(), "Korvane Old");
    EXPECT_EQ(info().serialNumber(), "OLD");

    // Puts the device ID back, so that the second half fails through silence and not through the
    // missing object.
    m_device.loadSnmpValues(m_profile);
    m_device.setSnmpSilent(true);
    EXPECT_FALSE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(info().modelName(), "Korvane Old");
}

// The model name is stored even though the request for the other facts fails. A false result
// therefore does not mean that nothing changed: the name is new, while the serial number and the
// flag are the old ones.
TEST_F(SNMPDeviceInfoTest, FactsOfAnAgentThatRejectsTheRequestWholeKeepOnlyTheNewModel)
{
    info().setSerialNumber("OLD");
    // Set beforehand so that a failed update which cleared the flag would be noticed.
    m_printer->deviceConfig()->setIsTMXSupported(true);
    // An SNMPv1 agent answers a GET of an object it lacks with an error for the whole request.
    m_device.removeSnmpValue(oids::kMachineImageName);
    EXPECT_FALSE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(info().modelName(), "Korvane KC-2860 MFP");
    EXPECT_EQ(info().serialNumber(), "OLD");
    EXPECT_TRUE(m_printer->deviceConfig()->isTMXSupported());
}

// The first interface gives an empty address, so the second is used. Of its seven bytes the first
// six make the address and the trailing 0x10 is dropped.
TEST_F(SNMPDeviceInfoTest, HardwareAddressAndSupportFlags)
{
    m_device.setSnmpValue(oids::kIfPhysAddress1, SnmpValue::text(""));
    m_device.setSnmpValue(
        oids::kIfPhysAddress2, SnmpValue::bytes({0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10}));
    m_device.setSnmpValue(oids::kExtendedCommands, SnmpValue::text("PJL,CMS"));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(info().hardwareAddress(), "0A-0B-0C-0D-0E-0F");
    EXPECT_FALSE(m_printer->deviceConfig()->isTMXSupported());
    EXPECT_TRUE(m_printer->deviceConfig()->isCHXSupported());

    // Too short to be an address; a command string that is not text decides nothing.
    m_device.setSnmpValue(oids::kIfPhysAddress2, SnmpValue::bytes({0x01, 0x02}));
    m_device.setSnmpValue(oids::kExtendedCommands, SnmpValue::bytes({0xff, 0xfe, 'T', 'M', 'X'}));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    // Two bytes do not blank the stored address: this is still the one from the first update.
    EXPECT_EQ(info().hardwareAddress(), "0A-0B-0C-0D-0E-0F");
    EXPECT_FALSE(m_printer->deviceConfig()->isTMXSupported());
    // This flag was true after the first update. It is not kept as the address is; the second
    // update turns it off.
    EXPECT_FALSE(m_printer->deviceConfig()->isCHXSupported());
}

// The gif in the first test was requested once for two updates, whereas this png is requested
// twice. The space in its name must also survive the trip through the URL, since the logged path
// is compared with the plain one.
TEST_F(SNMPDeviceInfoTest, PicturesOtherThanGifAreFetchedEveryTime)
{
    m_device.setSnmpValue(oids::kMachineImageName, SnmpValue::text("KC 2860.png"));
    m_device.setDocument("/images/KC 2860.png", "png bytes", "image/png");
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_EQ(requestsOf("/images/KC 2860.png"), 2u);
    EXPECT_EQ(info().printerImagePath(), cachedPicture("Korvane KC-2860 MFP", "png"));

    // A missing picture leaves none.
    m_device.removeDocument("/images/KC 2860.png");
    // The update succeeds without its picture, and the path stored by the two earlier updates is
    // cleared.
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_TRUE(info().printerImagePath().isNull());
}

// Both variable parts of the cache path come from the device: the picture name and the model name.
// Each is tried while the other is ordinary, and path steps in either one leave the printer
// without a picture, while the update itself still succeeds.
TEST_F(SNMPDeviceInfoTest, NamesThatWouldLeaveThePictureCacheAreRefused)
{
    m_device.setSnmpValue(oids::kMachineImageName, SnmpValue::text("../../../escape.gif"));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_TRUE(info().printerImagePath().isNull());

    m_device.setSnmpValue(oids::kMachineImageName, SnmpValue::text("KC-2860.gif"));
    m_device.setSnmpValue(oids::kDeviceId, SnmpValue::text("MFG:..;MDL:/../../etc"));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*m_printer));
    EXPECT_TRUE(info().printerImagePath().isNull());
    // The log is not cleared between the two updates, so this covers both: the names are refused
    // before a download starts.
    EXPECT_EQ(m_device.httpRequests().size(), 0u);
    EXPECT_FALSE(QFile::exists(TMXApplicationData::getPrinterImageFilePath() + "/../escape.gif"));
}

// With eight bytes, a first byte of 0x00 gives state 3, 0x02 gives 1 and 0x06 gives 2. Seven bytes
// give state 0.
TEST_F(SNMPDeviceInfoTest, PrinterStateFromTheStatusBytes)
{
    const std::pair<std::vector<uint8_t>, int> cases[] = {
        {{0x00, 0, 0, 0, 80, 65, 50, 35}, 3},
        {{0x02, 0, 0, 3, 10, 65, 50, 35}, 1},
        {{0x06, 0, 0, 1, 80, 65, 50, 35}, 2},
        {{0x00, 0, 0, 0, 80, 65, 50}, 0},
    };
    for (const auto& [bytes, state] : cases) {
        m_device.setSnmpValue(oids::kStatus, SnmpValue::text(std::string(bytes.begin(), bytes.end())));
        EXPECT_EQ(TMXSNMPDeviceInfo::getPrinterStatus(*m_printer), state);
        TMXPrinter::StatusBytes expected {};
        // For a short row the expected bytes stay zero, because a partial status is not stored.
        if (bytes.size() == 8)
            std::copy(bytes.begin(), bytes.end(), expected.begin());
        EXPECT_EQ(m_printer->statusByte(), expected);
    }
    m_device.setSnmpSilent(true);
    EXPECT_EQ(TMXSNMPDeviceInfo::getPrinterStatus(*m_printer), 0);
    EXPECT_EQ(m_printer->statusByte(), TMXPrinter::StatusBytes {});
}

// One thread waits on a silent device while this one queries another. If a lock were held for a
// whole exchange, the status call would return only after the silent one had ended, and
// silentEnded would be true.
TEST_F(SNMPDeviceInfoTest, ADeviceThatAnswersIsNotHeldBehindAnotherThreadsSilentOne)
{
    SimulatedDevice silent(KorvaneDeviceProfile::mono());
    silent.setSnmpSilent(true);
    // Each exchange with the silent device waits 5 s, tried six times from every local address: it ends
    // long after the other device's answer, unless its silence is lifted.
    std::atomic<bool> silentEnded {false};
    // Read only after join(), so it needs no protection; the flag is read while the thread still
    // runs and is therefore atomic.
    std::optional<TMXSNMPGet::Answer> late;
    // Taken before the thread starts. Taken later, it could already include that thread's request,
    // and the loop below might never end.
    const quint64 before = TMXSNMPGet::requestCount();
    std::thread held([&] {
        late = TMXSNMPGet().request(
            QString::fromStdString(silent.address()), {QByteArray(oids::kSysName)}, 5000);
        silentEnded = true;
    });
    // Waits until the other request is counted; otherwise the status query could be over before
    // the two overlap.
    while (TMXSNMPGet::requestCount() == before)
        std::this_thread::yield();

    EXPECT_EQ(TMXSNMPDeviceInfo::getPrinterStatus(*m_printer), TMXPrinterInfo::kReady);
    EXPECT_FALSE(silentEnded);
    // Must come before join(): a later try then gets its answer and the thread ends early with a
    // value.
    silent.setSnmpSilent(false);
    held.join();
    EXPECT_TRUE(late.has_value());
}

// A single value is null when its bytes do not fit the requested type or the object does not
// exist. C3 28 fails as a string because C3 opens a two-byte UTF-8 sequence that 28 cannot
// continue.
TEST_F(SNMPDeviceInfoTest, SingleValuesAndColumns)
{
    EXPECT_EQ(
        TMXSNMPDeviceInfo::getValueForOID(TMX::kHostNameOID, address(), TMX::kStringType), "KC2860-0A1B2C");
    EXPECT_EQ(
        TMXSNMPDeviceInfo::getValueForOID("1.3.6.1.2.1.43.8.2.1.9.1.2", address(), TMX::kIntType), "250");
    m_device.setSnmpValue(oids::kSysContact, SnmpValue::bytes({0x01, 0x02}));
    EXPECT_TRUE(TMXSNMPDeviceInfo::getValueForOID("1.3.6.1.2.1.1.4.0", address(), TMX::kIntType).isNull());
    m_device.setSnmpValue(oids::kSysContact, SnmpValue::bytes({0xC3, 0x28}));
    EXPECT_TRUE(
        TMXSNMPDeviceInfo::getValueForOID("1.3.6.1.2.1.1.4.0", address(), TMX::kStringType).isNull());
    EXPECT_TRUE(
        TMXSNMPDeviceInfo::getValueForOID("1.3.6.1.2.1.1.99.0", address(), TMX::kStringType).isNull());
    EXPECT_EQ(TMXSNMPDeviceInfo::getNetDeviceIDWithIPAddr(address()).left(12), "MFG:Korvane;");

    m_device.setSnmpValue(std::string(oids::kTrayCapacity) + "1", SnmpValue::bytes({0x01, 0x02}));
    // In a column, an entry that cannot be read as an integer becomes 0 and keeps its place, so
    // 250 is still second. A column without entries gives no list at all.
    EXPECT_EQ(TMXSNMPDeviceInfo::getAllValuesForOID(TMX::kTrayCapacityBaseOID, address(), TMX::kIntType),
        (QVariantList {0, 250}));
    EXPECT_FALSE(TMXSNMPDeviceInfo::getAllValuesForOID("1.3.6.1.2.1.43.99.1.", address(), TMX::kStringType));
}

// In the device's table the multi-purpose tray has index 1 and Tray 1 has index 2; the result
// moves the multi-purpose tray to the end.
TEST_F(SNMPDeviceInfoTest, TraysInDisplayOrder)
{
    info().setGxXMLData(
        QByteArray::fromStdString(KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "KCMY")));
    const auto trays = TMXSNMPDeviceInfo::updatePaperInfo(address(), info());
    ASSERT_EQ(trayNames(trays), (QStringList {"Tray 1", "MP Tray"}));
    EXPECT_EQ(trays[0]->capacity(), 250);
    EXPECT_EQ(trays[0]->paperSize(), "A4");
    EXPECT_EQ(trays[0]->paperLevel(), 180);
    EXPECT_EQ(trays[0]->paperType(), "stationery");
    EXPECT_EQ(trays[1]->paperSize(), "Letter");
    EXPECT_FALSE(trays[1]->paperTraySensor());
}

TEST_F(SNMPDeviceInfoTest, TrayTableGapsShortColumnsAndUnknownMedia)
{
    // Indexes 1, 2 and 4: the walk ends at the gap.
    setTrays({{4, {"Tray 3", 500, "iso_a5", 10, "thick"}}});
    EXPECT_EQ(trayNames(TMXSNMPDeviceInfo::updatePaperInfo(address(), info())),
        (QStringList {"Tray 1", "MP Tray"}));

    setTrays({{3, {"Tray 2", 500, "odd_size", 10, "thick"}}});
    // Index 2 is Tray 1. The capacity column now ends after index 1, so the multi-purpose tray
    // keeps its 100 while Tray 1 and Tray 2 get 0, although index 3 still holds 500.
    m_device.removeSnmpValue(std::string(oids::kTrayCapacity) + "2");
    const auto trays = TMXSNMPDeviceInfo::updatePaperInfo(address(), info());
    ASSERT_EQ(trayNames(trays), (QStringList {"Tray 1", "Tray 2", "MP Tray"}));
    // No status document: the built-in names; an unknown media name stays as it is; the capacity column
    // ends at its gap.
    EXPECT_EQ(trays[0]->paperSize(), "A4");
    EXPECT_EQ(trays[0]->capacity(), 0);
    EXPECT_EQ(trays[1]->paperSize(), "odd_size");
    EXPECT_EQ(trays[1]->capacity(), 0);
    EXPECT_EQ(trays[2]->capacity(), 100);
}

// The profile already has indexes 1 and 2, and the loop adds the rest up to six past the limit.
// The walk must stop at the limit with five requests per index, one for each value of a row, and
// none beyond it.
TEST_F(SNMPDeviceInfoTest, TrayWalkIsBounded)
{
    std::vector<std::pair<int, KorvaneDeviceProfile::Tray>> many;
    for (int i = 3; i <= TMXSNMPDeviceInfo::kMaximumWalkIndex + 6; ++i)
        many.push_back({i, {"Tray " + std::to_string(i), 100, "iso_a4", 1, "plain"}});
    setTrays(many);
    // The counter also holds the requests of earlier calls, so only the difference is compared.
    const quint64 before = TMXSNMPGet::requestCount();
    EXPECT_EQ(
        TMXSNMPDeviceInfo::updatePaperInfo(address(), info()).size(), TMXSNMPDeviceInfo::kMaximumWalkIndex);
    EXPECT_EQ(TMXSNMPGet::requestCount() - before, quint64(5 * TMXSNMPDeviceInfo::kMaximumWalkIndex));
}

// The printer knows only the IPv6 address, so the facts, the picture and the status must all
// travel over it.
TEST_F(SNMPDeviceInfoTest, IPv6Device)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono(), {.address = {}, .ipv6 = true});
    const auto printer = printerAt(QString::fromStdString(*device.ipv6Address()));
    ASSERT_TRUE(TMXSNMPDeviceInfo::updateDeviceInfo(*printer));
    EXPECT_EQ(printer->printerInfo()->modelName(), "Korvane KM-1710");
    EXPECT_EQ(printer->printerInfo()->printerImagePath(), cachedPicture("Korvane KM-1710", "gif"));
    EXPECT_EQ(TMXSNMPDeviceInfo::getPrinterStatus(*printer), 3);
}

// The document is fetched only if the extended command string contains TMX before its first zero
// byte. "PJL\0TMX" reads as "PJL" and, like the empty string, causes no request.
TEST_F(SNMPDeviceInfoTest, CapabilityDocumentOnlyFromDevicesThatAnnounceIt)
{
    EXPECT_EQ(TMXCapXMLDownloader::getCapXml(address()).toStdString(),
        m_profile.documents().at("/tmx/CAP.xml").bytes);
    EXPECT_EQ(requestsOf("/tmx/CAP.xml"), 1u);

    // The length 7 is needed because a plain literal would end at its zero byte and lose the TMX
    // behind it.
    for (const std::string& command : {std::string("PJL,CMS"), std::string("PJL\0TMX", 7), std::string()}) {
        m_device.setSnmpValue(oids::kExtendedCommands, SnmpValue::text(command));
        EXPECT_TRUE(TMXCapXMLDownloader::getCapXml(address()).isNull());
    }
    EXPECT_EQ(requestsOf("/tmx/CAP.xml"), 1u);

    // Without a terminating zero the value is read to its end.
    m_device.setSnmpValue(oids::kExtendedCommands, SnmpValue::text("PJL,TMX"));
    TMXCapXMLDownloader downloader;
    downloader.setSDevNetAddress(address());
    EXPECT_EQ(downloader.getEXTcommand(), "PJL,TMX");
    m_device.setSnmpSilent(true);
    EXPECT_TRUE(downloader.getEXTcommand().isNull());
    EXPECT_TRUE(TMXCapXMLDownloader::getCapXml(QString()).isNull());
}
