/*
 * Exercises the USB side of a printer (documents, picture, trays, status, scan and fax state)
 * through a fake backend, and the scan and fax state over the network as well. A test scripts
 * answers by request number and value, makes the call, and compares the result and often the
 * logged requests too. Status and scan documents travel in numbered control blocks of 255 bytes;
 * settings and capabilities travel as framed bulk data. Logs grow over a device's life, so
 * table-driven tests attach a new backend per case. Open handles are compared with zero to show
 * that the device was closed.
 */
#include "model/TMXUSBIOManager.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBStatus.h"
#include "model/USBForEachFunctor.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitScaledClock.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

namespace {

constexpr int kVendor = 0x0b7a;
constexpr int kProduct = 0x4012;

// Repeats A to Z. As 255 is no multiple of 26, neighbouring blocks start with different letters
// (the second with V), so swapped or shifted blocks show up.
FakeUSBPrinter::Bytes pattern(size_t size)
{
    FakeUSBPrinter::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t('A' + i % 26);
    return bytes;
}

// Makes a copy of the given length, zero bytes included, so the result may outlive the vector.
QByteArray asData(const FakeUSBPrinter::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Lists the values of request 13 in the order sent: 0 asks for the header, 1 and up for the
// blocks.
std::vector<uint16_t> statusDocumentValues(const FakeUSBPrinter& printer)
{
    std::vector<uint16_t> values;
    for (const auto& request : printer.controlRequests()) {
        if (request.request == 13)
            values.push_back(request.value);
    }
    return values;
}

// The vendor requests, without the device-ID requests of the discovery.
std::vector<FakeUSBPrinter::ControlRequest> vendorRequests(const FakeUSBPrinter& printer)
{
    std::vector<FakeUSBPrinter::ControlRequest> requests;
    for (const auto& request : printer.controlRequests()) {
        // 0xC1 is a vendor request to the interface with data towards the host. Reading the device
        // ID is a class request and so drops out.
        if (request.requestType == 0xC1)
            requests.push_back(request);
    }
    return requests;
}

class TMXUSBIOManagerTest : public ::testing::Test
{
protected:
    // Declared before the scope that installs it, so it outlives that scope.
    WaitScaledClock m_clock {1000};
    ScopedClock m_scoped {m_clock};
    FakeUSBBackend m_backend;
    std::shared_ptr<FakeUSBPrinter> m_printer = m_backend.attach(kVendor, kProduct, "SER-1");
};

// After the header the read asks for length / 255 + 1 blocks. 600 bytes need three (255 + 255 +
// 90), 1 byte needs one, and 510 bytes fill two exactly but a third is still requested.
TEST_F(TMXUSBIOManagerTest, StatusDocumentArrivesInBlocksOf255)
{
    const struct
    {
        size_t length;
        std::vector<uint16_t> values;
    } cases[] = {{510, {0, 1, 2, 3}}, {1, {0, 1}}, {600, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        // A backend for this case alone serves the calls while it lives and starts with an empty
        // log.
        FakeUSBBackend backend;
        auto printer = backend.attach(kVendor, kProduct, "SER-1");
        const auto document = pattern(c.length);
        printer->setStatusDocument(document);
        EXPECT_EQ(TMXUSBIOManager::getGXXml(kVendor, kProduct), asData(document)) << c.length;
        EXPECT_EQ(statusDocumentValues(*printer), c.values) << c.length;
        EXPECT_EQ(backend.openHandles(), 0);
    }
}

// A failed block does not end the read. Its 255 bytes stay zero and the blocks around it keep
// their offsets, so the caller gets a document of full length with a gap in it.
TEST_F(TMXUSBIOManagerTest, FailedBlockLeavesItsZeros)
{
    const auto document = pattern(600);
    m_printer->setStatusDocument(document);
    m_printer->failControl(13, 2);
    const QByteArray read = TMXUSBIOManager::getGXXml(kVendor, kProduct);
    ASSERT_EQ(read.size(), 600);
    EXPECT_EQ(read.left(255), asData(document).left(255));
    EXPECT_EQ(read.mid(255, 255), QByteArray(255, '\0'));
    EXPECT_EQ(read.mid(510), asData(document).mid(510));
}

TEST_F(TMXUSBIOManagerTest, NoStatusDocument)
{
    m_printer->answerControl(13, 0, {0, 0, 0x80, 0, 0, 0, 0, 0});
    EXPECT_TRUE(TMXUSBIOManager::getGXXml(kVendor, kProduct).isNull());
    m_printer->setStatusDocument(pattern(100));
    // The document exists this time, but the header holds text in place of a length, so the result
    // is null.
    m_printer->answerControl(13, 0, {'M', 'P', 'S', '-', 'M', 'O', 'D', 'E'});
    EXPECT_TRUE(TMXUSBIOManager::getGXXml(kVendor, kProduct).isNull());
    // One header request for each of the two calls: without a usable header no block is asked for.
    EXPECT_EQ(statusDocumentValues(*m_printer), (std::vector<uint16_t> {0, 0}));
    // A length no device could mean is refused before anything is allocated.
    m_printer->answerControl(13, 0, {0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0});
    EXPECT_TRUE(TMXUSBIOManager::getGXXml(kVendor, kProduct).isNull());
    // Ids of -1 match no printer and give null as well.
    EXPECT_TRUE(TMXUSBIOManager::getGXXml(-1, -1).isNull());
}

// Request 2 reads the status, 153 wakes the printer and 13 reads the document. The log's time
// stamps must show at least 3000 ms between waking and reading.
TEST_F(TMXUSBIOManagerTest, SleepingPrinterIsWokenAndGivenThreeSeconds)
{
    m_printer->setSleeping(true);
    m_printer->setStatusDocument(pattern(20));
    EXPECT_EQ(TMXUSBIOManager::getGXXml(kVendor, kProduct), asData(pattern(20)));
    const auto requests = vendorRequests(*m_printer);
    // An ASSERT, because the lines after it index the list.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].request, 2);
    EXPECT_EQ(requests[1].request, 153);
    EXPECT_EQ(requests[2].request, 13);
    EXPECT_GE((requests[2].at - requests[1].at).count(), 3000);

    // An awake printer is read at once.
    const size_t before = vendorRequests(*m_printer).size();
    TMXUSBIOManager::getGXXml(kVendor, kProduct);
    const auto again = vendorRequests(*m_printer);
    EXPECT_EQ(again[before].request, 2);
    EXPECT_EQ(again[before + 1].request, 13);
}

TEST_F(TMXUSBIOManagerTest, DocumentsOverEscapeFrames)
{
    // Longer than 65535, so a length of 16 bits in the frame could not describe it.
    m_printer->setSettingsDocument(pattern(70000));
    m_printer->setCapabilityDocument(pattern(12));
    EXPECT_EQ(TMXUSBIOManager::getTMXXml(kVendor, kProduct), asData(pattern(70000)));
    EXPECT_EQ(TMXUSBIOManager::getCapXml(kVendor, kProduct), asData(pattern(12)));
    // An empty document differs from a failed read: the result is empty but not null.
    m_printer->setCapabilityDocument({});
    const QByteArray empty = TMXUSBIOManager::getCapXml(kVendor, kProduct);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    // Both the interface and the handle have to be released, or the next call could not claim the
    // printer.
    EXPECT_FALSE(m_printer->interfaceClaimed());
    EXPECT_EQ(m_backend.openHandles(), 0);

    // A short answer, a device held by another program, and unknown identifiers give nothing.
    m_printer->setCapabilityDocument(pattern(12));
    m_printer->cutBulkReplies(6);
    EXPECT_TRUE(TMXUSBIOManager::getCapXml(kVendor, kProduct).isNull());
    // Lifts the cut, so that the next failure comes from the other program alone.
    m_printer->cutBulkReplies(SIZE_MAX);
    m_printer->setHeldByOtherProgram(true);
    EXPECT_TRUE(TMXUSBIOManager::getCapXml(kVendor, kProduct).isNull());
    EXPECT_TRUE(TMXUSBIOManager::getTMXXml(kVendor, 0x9999).isNull());
}

TEST_F(TMXUSBIOManagerTest, SettingsWrites)
{
    // Three characters, one outside ASCII: the frame announces the UTF-8 byte count.
    const QString text = QStringLiteral("a\u00e9b");
    EXPECT_TRUE(TMXUSBIOManager::setTMXXml(kVendor, kProduct, text));
    const auto received = m_printer->bulkReceived();
    // Ten bytes of frame and four of text, as the accented letter takes two bytes in UTF-8. The
    // tenth byte is the low end of the length.
    ASSERT_EQ(received.size(), 14u);
    EXPECT_EQ(received[9], 4);
    EXPECT_EQ(asData(m_printer->writtenSettings()), text.toUtf8());

    EXPECT_TRUE(TMXUSBIOManager::setPSUXml(kVendor, kProduct, text));
    const uint8_t frame[] = {0x1B, 0x99, 0, 0, 0, 1, 'x'};
    // Queued before the write that reads it. The eighth byte is the result: 0 here, so the write
    // succeeds, and 1 in the next reply, so it fails.
    m_printer->queueBulkReply({0x1B, 0x23, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(TMXUSBIOManager::setXmlDataBufferToVID(kVendor, kProduct, frame, sizeof frame));
    m_printer->queueBulkReply({0x1B, 0x23, 0, 0, 0, 0, 0, 1, 0, 0});
    EXPECT_FALSE(TMXUSBIOManager::setXmlDataBufferToVID(kVendor, kProduct, frame, sizeof frame));

    m_printer->acceptSettingsWrites(false);
    EXPECT_FALSE(TMXUSBIOManager::setTMXXml(kVendor, kProduct, text));
    // Its reply is 1B 23 00 00 00 00 00 01.
    EXPECT_FALSE(TMXUSBIOManager::setPSUXml(kVendor, kProduct, text));
    // A null text is refused, whatever the printer would answer.
    EXPECT_FALSE(TMXUSBIOManager::setTMXXml(kVendor, kProduct, QString()));
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// Covers a full 1024 bytes, a shorter picture and none. QByteArray treats null and empty as equal,
// so the last length shows only that no bytes arrive; the silent printer is checked for null.
TEST_F(TMXUSBIOManagerTest, PrinterPicture)
{
    for (const size_t length : {size_t(1024), size_t(100), size_t(0)}) {
        m_printer->setPicture(pattern(length));
        EXPECT_EQ(TMXUSBIOManager::getPrinterImageFor(kVendor, kProduct), asData(pattern(length))) << length;
    }
    m_printer->setSilent(true);
    EXPECT_TRUE(TMXUSBIOManager::getPrinterImageFor(kVendor, kProduct).isNull());
}

TEST_F(TMXUSBIOManagerTest, SerialAndExtendedCommand)
{
    // The text ends at the zero byte: "TMX", a zero and "z" read as "TMX".
    m_printer->answerControl(224, 256, {'T', 'M', 'X', 0, 'z'});
    EXPECT_EQ(TMXUSBIOManager::getSerialNumberForVID(kVendor, kProduct), QStringLiteral("SER-1"));
    EXPECT_EQ(TMXUSBIOManager::getSerialNumberForVID(kVendor, 1), QStringLiteral(""));
    // This lookup goes by serial number alone. A number that no attached printer carries gives
    // null, and so does a null one.
    EXPECT_EQ(TMXUSBIOManager::getExtCommandForSerialNumber("SER-1"), QStringLiteral("TMX"));
    EXPECT_TRUE(TMXUSBIOManager::getExtCommandForSerialNumber("NONE").isNull());
    EXPECT_TRUE(TMXUSBIOManager::getExtCommandForSerialNumber(QString()).isNull());
}

// The URI leads to the printer through its serial parameter, and further parameters may follow.
// The name comes from the printer's device ID, and a serial number that is not attached gives
// null.
TEST_F(TMXUSBIOManagerTest, QueueIdentityAndState)
{
    m_printer->setDeviceId("MFG:Korvane;MDL:ZB-100;CMD:PJL;");
    m_printer->setStatus({0x06, 0, 0, 0, 50, 60, 70, 80});
    const QString uri = QStringLiteral("usb://Korvane/ZB-100?serial=SER-1&interface=1");
    EXPECT_EQ(TMXUSBStatus::getUSBPrinterNameForDeviceURI(uri), QStringLiteral("Korvane ZB-100"));
    EXPECT_TRUE(TMXUSBStatus::getUSBPrinterNameForDeviceURI("usb://Korvane/ZB-100?serial=OTHER").isNull());

    TMXPrinter printer;
    printer.setPrinterDeviceURL(uri);
    // A first byte of 0x06 reads as the error state. The call also stores the eight bytes in the
    // printer, as the next line checks.
    EXPECT_EQ(TMXUSBStatus::getUSBPrinterStatus(printer), TMXPrinterInfo::kError);
    EXPECT_EQ(printer.statusByte()[4], 50);

    // A read that fails stores zeros; a printer that is not attached changes nothing.
    m_printer->answerControl(2, 0, {0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(TMXUSBStatus::getUSBPrinterStatus(printer), TMXPrinterInfo::kInactive);
    EXPECT_EQ(printer.statusByte(), TMXPrinter::StatusBytes {});
    printer.setStatusByte(TMXPrinter::StatusBytes {1, 2, 3, 4, 5, 6, 7, 8});
    m_printer->unplug();
    // The state is the same as after the failed read, so only the stored bytes tell the two apart:
    // here they keep their old values.
    EXPECT_EQ(TMXUSBStatus::getUSBPrinterStatus(printer), TMXPrinterInfo::kInactive);
    EXPECT_EQ(printer.statusByte()[7], 8);
}

TEST_F(TMXUSBIOManagerTest, DeviceFactsSupportFlagsAndPicture)
{
    TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    // The per-user data folder and the main bundle are redirected into the temporary folder before
    // the update, because the picture is written during it.
    setenv("XDG_DATA_HOME", (root + "/data").toUtf8().constData(), 1);
    QDir().mkpath(root + "/nexolt.app/Contents/Resources");
    PropertyList::writeFile(root + "/nexolt.app/Contents/Info.plist",
        QVariantMap {{"Vendor", "Korvane"}, {"CFBundleName", "nexolt"}});
    Bundle::setMainBundlePath(root + "/nexolt.app");

    // The model contains a path step, which tells the shown name and the folder name apart: the
    // first keeps it as it is.
    m_printer->setDeviceId("MFG:Korvane;MDL:../ZB-100;EXT:1;");
    m_printer->answerControl(224, 256, {'T', 'M', 'X', 0});
    m_printer->setPicture(pattern(100));
    TMXPrinter printer;
    printer.setPrinterDeviceURL("usb://Korvane/ZB-100?serial=SER-1");
    printer.setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    printer.setDeviceConfig(std::make_shared<TMXDeviceConfig>());
    TMXUSBStatus::updateUSBDeviceInfo(printer);

    const TMXPrinterInfo& info = *printer.printerInfo();
    EXPECT_EQ(info.VID(), kVendor);
    EXPECT_EQ(info.PID(), kProduct);
    EXPECT_EQ(info.modelName(), "Korvane ../ZB-100");
    EXPECT_EQ(info.serialNumber(), "SER-1");
    EXPECT_TRUE(printer.deviceConfig()->isTMXSupported());
    // The picture stays inside the picture folder whatever the model says.
    const QString imageFolder = TMXApplicationData::getPrinterImageFilePath();
    // The slash becomes an underscore, so the two dots are just part of one folder name and no
    // longer a step upwards.
    EXPECT_TRUE(info.printerImagePath().startsWith(imageFolder + "/Korvane .._ZB-100/"));
    QFile picture(info.printerImagePath());
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), asData(pattern(100)));

    m_printer->unplug();
    TMXUSBStatus::updateUSBDeviceInfo(printer);
    // Both ids are reset once the printer is gone, so later calls by id find none.
    EXPECT_EQ(printer.printerInfo()->VID(), -1);
    EXPECT_EQ(printer.printerInfo()->PID(), -1);
}

// The status document of a printer whose paper-size table names the USB codes 0 and 50, and 5.
const QByteArray kSizeTableDocument
    = "<StatusMonitorInfo><PaperSizeTable>"
      "<PaperSize name=\"Letter (doc)\" usbcode=\"0\" snmpcode=\"na_letter\"/>"
      "<PaperSize name=\"Tabloid\" usbcode=\"50\" snmpcode=\"tabloid\"/>"
      "<PaperSize name=\"A4 (doc)\" usbcode=\"5\" snmpcode=\"iso_a4\"/>"
      "</PaperSizeTable></StatusMonitorInfo>";

// Makes a printer as it looks once it has been identified: marked as USB, with its ids set and
// "PORT:USB" where a network printer has its address. Without a document the sizes take their
// built-in names.
std::shared_ptr<TMXPrinter> usbPrinter(const QByteArray& statusDocument = QByteArray())
{
    auto printer = std::make_shared<TMXPrinter>();
    printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
    printer->deviceConfig()->setIsUSB(true);
    printer->printerInfo()->setIpAddressArray({"PORT:USB"});
    printer->printerInfo()->setGxXMLData(statusDocument);
    printer->printerInfo()->setVID(kVendor);
    printer->printerInfo()->setPID(kProduct);
    return printer;
}

// Lists the values of request 10: 0 asks for the first trays, 1 for trays 3 and 4, 5 for
// capacities and levels, and 6 for the manual feeder.
std::vector<uint16_t> trayValues(const FakeUSBPrinter& printer)
{
    std::vector<uint16_t> values;
    for (const auto& request : vendorRequests(printer)) {
        if (request.request == 10)
            values.push_back(request.value);
    }
    return values;
}

// Holds a row by value, because the shared pointers in PaperRows would compare by address. The
// defaulted operator compares all five members.
struct TrayRow
{
    QString input;
    QString size;
    QString type;
    int capacity;
    int level;

    bool operator==(const TrayRow&) const = default;
};

// GoogleTest uses this operator to print rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TrayRow& row)
{
    return out << '{' << row.input.toStdString() << ", " << row.size.toStdString() << ", "
               << row.type.toStdString() << ", " << row.capacity << ", " << row.level << '}';
}

std::vector<TrayRow> rowsOf(const TMXUSBIOManager::PaperRows& rows)
{
    std::vector<TrayRow> result;
    for (const auto& row : rows)
        result.push_back(
            {row->input(), row->paperSize(), row->paperType(), row->capacity(), row->paperLevel()});
    return result;
}

// Eight characters sent in place of data when the device does not support the request.
const FakeUSBPrinter::Bytes kNotSupported {'N', 'O', 'T', 'S', 'P', 'P', 'R', 'T'};

// Capacities and levels of tray 1, the multi-purpose tray, tray 2, tray 3 and tray 4.
FakeUSBPrinter::Bytes capacities(std::initializer_list<uint16_t> values)
{
    // A whole block of 255 bytes, zero after the given values. Each value takes two bytes, high
    // byte first, so 250 becomes 0x00 0xFA and at most 127 values fit.
    FakeUSBPrinter::Bytes bytes(255, 0);
    size_t at = 0;
    for (const uint16_t value : values) {
        bytes[at++] = uint8_t(value >> 8);
        bytes[at++] = uint8_t(value);
    }
    return bytes;
}

// Runs each case on a new backend and checks the rows as well as the requests that led to them,
// since the first answer decides what is asked next.
TEST_F(TMXUSBIOManagerTest, TrayAnswersGiveTheRowsOfTheTables)
{
    struct Answer
    {
        uint16_t value;
        // Nothing: the request stalls.
        std::optional<FakeUSBPrinter::Bytes> bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<Answer> answers;
        QByteArray statusDocument;
        // Nothing: no tray list.
        std::optional<std::vector<TrayRow>> rows;
        // In the order sent. 1 follows only if tray 2 was found, and 6 only if the multi-purpose
        // tray was not. 5 comes last and is skipped when the tray request itself was refused or
        // failed.
        std::vector<uint16_t> asked;
    };
    // Pairs of capacity and level: 250 and 100 for tray 1, 50 and 10 for the multi-purpose tray,
    // 500 and 400 for tray 2, and so on. The multi-purpose tray keeps the second pair even when
    // its row moves to the end. The manual feeder has no pair and gets 1 and 1.
    const auto standardCapacities = capacities({250, 100, 50, 10, 500, 400, 300, 200, 150, 50});
    // The first answer holds pairs of size and type for tray 1, the multi-purpose tray and tray 2.
    // Size 0x80 means empty and 0xFF ends the list: 00 00 01 02 FF FF gives Letter on Plain, Legal
    // on Transparency and no tray 2. With 0A FF 00 00, tray 1 keeps its A4 without a type and the
    // zeros behind it add no tray.
    const Case cases[] = {
        {"tray 1 and the multi-purpose tray, no tray 2",
            {{0, {{0x00, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0x00, 0x00}}},
                {5, capacities({0x00FA, 0x0064, 50, 10})}},
            {}, {{{"Tray 1", "Letter", "Plain", 250, 100}, {"MP Tray", "Legal", "Transparency", 50, 10}}},
            {0, 5}},
        {"no tray but the manual feeder, which is empty",
            {{0, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}}}, {6, {{0x80, 0x00}}},
                {5, standardCapacities}},
            {}, {{{"Manual Feeder", "Paper empty", "Plain", 1, 1}}}, {0, 6, 5}},
        {"three trays send for trays 3 and 4; the multi-purpose tray moves to the end",
            {{0, {{0x0A, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00}}}, {1, {{0x0B, 0x01, 0xFF, 0xFF}}},
                {5, standardCapacities}},
            {},
            {{{"Tray 1", "A4", "Plain", 250, 100}, {"Tray 2", "A4", "Plain", 500, 400},
                {"Tray 3", "A5", "LetterHead", 300, 200}, {"MP Tray", "Letter", "Plain", 50, 10}}},
            {0, 1, 5}},
        {"codes past the lists read as the first; a failed manual-feeder answer leaves it out",
            {{0, {{50, 42, 0xFF, 0xFF, 0xFF, 0xFF}}}, {6, {}}, {5, standardCapacities}}, {},
            {{{"Tray 1", "Letter", "Plain", 250, 100}}}, {0, 6, 5}},
        {"the document's table names the sizes; an empty tray stays empty",
            {{0, {{50, 0x00, 0x80, 0x00, 0x05, 0x00, 0x07, 0x00}}}, {1, {{0xFF, 0xFF}}},
                {5, standardCapacities}},
            kSizeTableDocument,
            {{{"Tray 1", "Letter (doc)", "Plain", 250, 100}, {"Tray 2", "A4 (doc)", "Plain", 500, 400},
                {"MP Tray", "Paper empty", "Plain", 50, 10}}},
            {0, 1, 5}},
        {"a code the document's table lacks has no name",
            {{0, {{0x0A, 0x00, 0xFF}}}, {6, {{0xFF, 0xFF}}}, {5, standardCapacities}}, kSizeTableDocument,
            {{{"Tray 1", "", "Plain", 250, 100}}}, {0, 6, 5}},
        {"a tray without a type still has its row",
            {{0, {{0x0A, 0xFF, 0x00, 0x00}}}, {6, {{0x01, 0x06}}}, {5, standardCapacities}}, {},
            {{{"Tray 1", "A4", "", 250, 100}, {"Manual Feeder", "Legal", "Envelope", 1, 1}}}, {0, 6, 5}},
        {"what did not arrive is absent",
            {{0, {{0x0A, 0x00, 0x00}}}, {5, {{0x00, 0xFA, 0x00, 0x64, 0x00, 0x32}}}}, {},
            {{{"Tray 1", "A4", "Plain", 250, 100}, {"MP Tray", "Letter", "", 50, 0}}}, {0, 5}},
        {"capacities not supported", {{0, {{0x0A, 0x00, 0x00, 0x00, 0xFF}}}, {5, kNotSupported}}, {},
            {{{"Not Available", "Not Available", "Not Available", 0, 0}}}, {0, 5}},
        {"a failed capacity answer leaves the rows without them",
            {{0, {{0x0A, 0x00, 0x00, 0x00, 0xFF}}}, {5, {}}}, {},
            {{{"Tray 1", "A4", "Plain", 0, 0}, {"MP Tray", "Letter", "Plain", 0, 0}}}, {0, 5}},
        {"trays not supported", {{0, kNotSupported}}, {}, std::nullopt, {0}},
        {"no tray answer", {{0, {}}}, {}, std::nullopt, {0}},
    };
    for (const Case& c : cases) {
        FakeUSBBackend backend;
        auto device = backend.attach(kVendor, kProduct, "SER-1");
        for (const Answer& answer : c.answers) {
            // A missing answer is set up as a failing request, which is not the same as an answer
            // without bytes.
            if (answer.bytes)
                device->answerControl(10, answer.value, *answer.bytes);
            else
                device->failControl(10, answer.value);
        }
        const auto rows = TMXUSBIOManager::updatePaperInfo(kVendor, kProduct, *usbPrinter(c.statusDocument));
        // An ASSERT, because *c.rows is read below whenever the call returned rows.
        ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.what;
        if (rows) {
            EXPECT_EQ(rowsOf(*rows), *c.rows) << c.what;
        }
        EXPECT_EQ(trayValues(*device), c.asked) << c.what;
        EXPECT_EQ(backend.openHandles(), 0) << c.what;
    }
}

TEST_F(TMXUSBIOManagerTest, TraysOfAPrinterThatIsNotThere)
{
    EXPECT_FALSE(TMXUSBIOManager::updatePaperInfo(kVendor, 0x9999, *usbPrinter()));
    EXPECT_FALSE(TMXUSBIOManager::updatePaperInfo(-1, -1, *usbPrinter()));
    // The attached printer shares the vendor of the first call, yet neither call may reach it.
    EXPECT_TRUE(trayValues(*m_printer).empty());

    // The capacities on their own: rows of other names are left alone.
    TMXUSBIOManager::PaperRows rows {std::make_shared<TMXPaperInfo>(), std::make_shared<TMXPaperInfo>()};
    rows[0]->setInput("Tray 1");
    rows[1]->setInput("Envelope feeder");
    // Works on the given rows in place and finds them by input name: "Tray 1" receives its two
    // numbers, the other row keeps its zeros.
    TMXUSBIOManager::updateCapacityAndPaperLevel(kVendor, kProduct, rows);
    EXPECT_EQ(rowsOf(rows),
        (std::vector<TrayRow> {{"Tray 1", "", "", 250, 200}, {"Envelope feeder", "", "", 0, 0}}));
    m_printer->unplug();
    // Without a printer the rows stay in the list.
    TMXUSBIOManager::updateCapacityAndPaperLevel(kVendor, kProduct, rows);
    EXPECT_EQ(rows.size(), 2);
}

FakeUSBPrinter::Bytes bytesOf(const std::string& text)
{
    return FakeUSBPrinter::Bytes(text.begin(), text.end());
}

// The first four bytes of the code are the scan state and the last four the fax state; the text
// for each comes from the scan document. A code without an entry gives a null string, whereas a
// failed read gives "Status unknown".
TEST_F(TMXUSBIOManagerTest, ScanAndFaxStateOverUSB)
{
    const std::string document = KorvaneDeviceDocuments::scanDocument();
    // Padded to whole blocks: the block asked for after them brings nothing.
    const std::string wholeBlocks = document + std::string(255 - document.size() % 255, ' ');
    // 2 in the scan half gives "Scanning" and 1 in the fax half gives "Fax ready".
    const FakeUSBPrinter::StatusBytes scanning {0, 0, 0, 2, 0, 0, 0, 1};
    struct Case
    {
        const char* what;
        FakeUSBPrinter::StatusBytes code;
        std::string document;
        std::optional<FakeUSBPrinter::Bytes> header;
        // The status document keeps a failed block as zeros, but here one failed block makes the
        // whole state unknown.
        std::optional<uint16_t> failedBlock;
        QString scan;
        QString fax;
    };
    const Case cases[] = {
        {"scanning, fax ready", scanning, document, {}, {}, "Scanning", "Fax ready"},
        {"a document of whole blocks", scanning, wholeBlocks, {}, {}, "Scanning", "Fax ready"},
        {"no entry for the code", {0, 0, 0, 9, 0, 0, 0, 9}, document, {}, {}, QString(), QString()},
        {"no scan document", scanning, "", {}, {}, "Status unknown", "Status unknown"},
        {"a block that fails", scanning, document, {}, 1, "Status unknown", "Status unknown"},
        {"a header without its length", scanning, document, {{0, 0, 0, 1}}, {}, "Status unknown",
            "Status unknown"},
        {"a length no device could mean", scanning, document, {{0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0}}, {},
            "Status unknown", "Status unknown"},
    };
    for (const Case& c : cases) {
        // Scan and fax each get a new backend, so the list of requests starts with the request for
        // the code both times.
        for (const bool isScan : {true, false}) {
            FakeUSBBackend backend;
            auto device = backend.attach(kVendor, kProduct, "SER-1");
            device->setScanAndFaxCode(c.code);
            device->setScanDocument(bytesOf(c.document));
            if (c.header)
                device->answerControl(29, 0, *c.header);
            if (c.failedBlock)
                device->failControl(29, *c.failedBlock);
            const QString state
                = TMXUSBIOManager::getScanAndFaxStatus(kVendor, kProduct, "127.0.0.1", isScan);
            EXPECT_EQ(state, isScan ? c.scan : c.fax) << c.what;
            // QString treats null and empty as equal, so the comparison above cannot tell them
            // apart and nullness is checked separately.
            EXPECT_EQ(state.isNull(), (isScan ? c.scan : c.fax).isNull()) << c.what;
            EXPECT_EQ(backend.openHandles(), 0);
            // Code, header, then the blocks in order; nothing when the length is not believable.
            std::vector<std::pair<int, int>> asked;
            for (const auto& request : vendorRequests(*device))
                asked.emplace_back(request.request, request.value);
            // An ASSERT, because the first two entries are read next.
            ASSERT_GE(asked.size(), 2u) << c.what;
            EXPECT_EQ(asked[0], std::pair(28, 0));
            EXPECT_EQ(asked[1], std::pair(29, 0));
            // The scripted headers are the two unusable ones, so nothing may follow the header
            // request.
            if (c.header) {
                EXPECT_EQ(asked.size(), 2u) << c.what;
            }
        }
    }

    // A code that arrives short, and a printer that is not there.
    m_printer->setScanDocument(bytesOf(document));
    // Half of the eight bytes is not enough, even though the scan part is complete.
    m_printer->answerControl(28, 0, {0, 0, 0, 2});
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(kVendor, kProduct, QString(), true), "Status unknown");
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(kVendor, 0x9999, QString(), true), "Status unknown");
}

// Ids of zero turn the same call to the network: the code comes over SNMP and the document over
// HTTP, from the given host. Both address families are tried.
TEST(ScanAndFaxStateTest, OverTheNetworkWhenTheIdsAreZero)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour(), {.address = {}, .ipv6 = true});
    for (const std::string& address : {device.address(), *device.ipv6Address()}) {
        const QString host = QString::fromStdString(address);
        EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, true), "Scanner ready") << address;
        EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, false), "Fax ready") << address;
    }
    // The scan half changes to 2, while the fax half becomes 9, which has no entry and so gives
    // null.
    device.setSnmpValue(oids::kScanStatus, SnmpValue::bytes({0, 0, 0, 2, 0, 0, 0, 9}));
    const QString host = QString::fromStdString(device.address());
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, true), "Scanning");
    EXPECT_TRUE(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, false).isNull());

    // Without the scan document, or without an answer to the code, the state is unknown; a device that did
    // not answer is not asked for its document.
    device.setHttpStatus("/scan/scan.xml", 404);
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, true), "Status unknown");
    // Empties the log, so that a document request made after the device falls silent would show.
    device.clearHttpRequests();
    ScaledClock clock(50);
    // From here on the waits for the silent device run on the scaled clock; the exchanges above
    // answered at once.
    ScopedClock installed(clock);
    device.setSnmpSilent(true);
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, host, true), "Status unknown");
    EXPECT_TRUE(device.httpRequests().empty());
    EXPECT_EQ(TMXUSBIOManager::getScanAndFaxStatus(0, 0, "Unknown", true), "Status unknown");
}

// The detailed text is found by looking up freshly read status bytes in the printer's status
// document. The cases depend on their order: the third expects the text the second has left
// behind.
TEST_F(TMXUSBIOManagerTest, StatusTextFromStatusBytesReadAfresh)
{
    const QByteArray document
        = QByteArray::fromStdString(KorvaneDeviceDocuments::statusDocument("KM-1710", "K"));
    const auto printer = usbPrinter(document);
    // Differs from the status of each case, so bytes stored by mistake would be noticed.
    const TMXPrinter::StatusBytes held {0x00, 0, 0, 0, 70, 0x7F, 0x7F, 0x7F};
    printer->setStatusByte(held);
    struct Case
    {
        FakeUSBPrinter::StatusBytes status;
        QString text;
    };
    const Case cases[] = {
        {{0x04, 0, 0, 0x01, 70}, "Paper jam in the printer"},
        {{0x02, 0, 0, 0x03, 70}, "Toner is low"},
        // Nothing matches: the last text stays.
        {{0x02, 0, 0, 0x07, 70}, "Toner is low"},
        {{0x00, 0, 0, 0, 70}, "Ready"},
    };
    for (const Case& c : cases) {
        m_printer->setStatus(c.status);
        TMXUSBStatus::updateDetailedStatus(*printer);
        EXPECT_EQ(printer->printerInfo()->detailStatus(), c.text);
        // The bytes read for the text are not the printer's state: those it holds stay.
        EXPECT_EQ(printer->statusByte(), held);
    }

    // No status document, no ids or no answer: no request or no change.
    m_printer->setStatus({0x04, 0, 0, 0x01});
    const size_t asked = vendorRequests(*m_printer).size();
    printer->printerInfo()->setVID(-1);
    TMXUSBStatus::updateDetailedStatus(*printer);
    // Puts the id back, so that the next call stops for want of a document alone.
    printer->printerInfo()->setVID(kVendor);
    printer->printerInfo()->setGxXMLData(QByteArray());
    TMXUSBStatus::updateDetailedStatus(*printer);
    EXPECT_EQ(vendorRequests(*m_printer).size(), asked);
    printer->printerInfo()->setGxXMLData(document);
    // Three bytes are no complete status, so the text stays, although the first byte is that of
    // the jam.
    m_printer->answerControl(2, 0, {0x04, 0, 0});
    TMXUSBStatus::updateDetailedStatus(*printer);
    EXPECT_EQ(printer->printerInfo()->detailStatus(), "Ready");
}

// Two printers of one model share their identifiers; only the serial number tells them apart.
TEST_F(TMXUSBIOManagerTest, OperationsReachThePrinterOfTheSerialNumber)
{
    auto second = m_backend.attach(kVendor, kProduct, "SER-2");
    const std::string status = KorvaneDeviceDocuments::statusDocument("ZB-100", "K");
    const std::string scan = KorvaneDeviceDocuments::scanDocument();
    // Both printers hold the same documents, so a correct result does not show which one was
    // asked; the logs have to.
    for (const auto& device : {m_printer, second}) {
        device->setStatusDocument(bytesOf(status));
        device->setSettingsDocument(pattern(30));
        device->setCapabilityDocument(pattern(12));
        device->setPicture(pattern(40));
        device->setScanDocument(bytesOf(scan));
    }
    // Only the second sleeps, so the first operation must wake this one and not its twin.
    second->setSleeping(true);
    const QString serial = QStringLiteral("SER-2");
    // The tray call takes no serial number of its own and finds it in the printer's info.
    auto printer = usbPrinter();
    printer->printerInfo()->setSerialNumber(serial);
    const struct
    {
        const char* what;
        std::function<bool()> done;
    } operations[] = {
        {"status document (the sleeping one woken first)",
            [&] {
                return TMXUSBIOManager::getGXXml(kVendor, kProduct, serial)
                    == QByteArray::fromStdString(status);
            }},
        {"settings document",
            [&] { return TMXUSBIOManager::getTMXXml(kVendor, kProduct, serial) == asData(pattern(30)); }},
        {"capability document",
            [&] { return TMXUSBIOManager::getCapXml(kVendor, kProduct, serial) == asData(pattern(12)); }},
        {"settings write", [&] { return TMXUSBIOManager::setTMXXml(kVendor, kProduct, "<x/>", serial); }},
        {"picture",
            [&] {
                return TMXUSBIOManager::getPrinterImageFor(kVendor, kProduct, serial) == asData(pattern(40));
            }},
        {"scan state",
            [&] {
                return TMXUSBIOManager::getScanAndFaxStatus(kVendor, kProduct, {}, true, serial)
                    != "Status unknown";
            }},
        {"trays", [&] { return TMXUSBIOManager::updatePaperInfo(kVendor, kProduct, *printer).has_value(); }},
        {"PJL job", [&] { return TMXUSBIOManager::setEnableMacro(true, kVendor, kProduct, 3, serial); }},
    };
    for (const auto& operation : operations) {
        // Some operations use control requests and others bulk data, so the sum of both has to
        // grow whichever way is taken.
        const size_t before = vendorRequests(*second).size() + second->bulkReceived().size();
        EXPECT_TRUE(operation.done()) << operation.what;
        EXPECT_GT(vendorRequests(*second).size() + second->bulkReceived().size(), before) << operation.what;
    }
    EXPECT_FALSE(second->isSleeping());
    // Finding the printer may read the device ID of either one; those requests are left out of
    // this list, so it has to be empty.
    EXPECT_TRUE(vendorRequests(*m_printer).empty());
    EXPECT_TRUE(m_printer->bulkReceived().empty());
    // A serial number that no printer of these identifiers carries reaches none.
    EXPECT_TRUE(TMXUSBIOManager::getTMXXml(kVendor, kProduct, "SER-3").isNull());
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// The printer with an empty device ID is left out, so three attached printers give two items, in
// the order of attachment. A missing manufacturer leaves the space in front of the model, as it
// does over the network.
TEST(USBForEachFunctorTest, ModelNameFromTheDeviceId)
{
    FakeUSBBackend backend;
    backend.attach(kVendor, 1, "A")->setDeviceId("MFG:Acme;MDL:P100;CMD:PJL;");
    backend.attach(kVendor, 2, "B")->setDeviceId("MDL:P100;");
    backend.attach(kVendor, 3, "C")->answerDeviceId({});
    const auto items = USBForEachFunctor::listPrinters(1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].modelName, QStringLiteral("Acme P100"));
    EXPECT_EQ(items[0].usbPid, 1);
    EXPECT_EQ(items[1].modelName, QStringLiteral(" P100"));
}

} // namespace
