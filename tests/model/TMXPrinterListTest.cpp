/*
 * Checks what selecting a printer fills into its record, and how the shared list is filled and
 * ordered. Records are either built by hand with a chosen state or come from populatePrinterList()
 * over a private scheduler; setSelectedPrinter() then reads an active printer's facts, status
 * document, toner, trays and status text from a simulated network device or a fake USB one. For a
 * network printer, toner and text follow the status bytes the record already holds, so a state
 * read has to come before the selection. The list is one shared object whose contents outlast a
 * test, so each test that uses it selects or populates for itself.
 */
#include "model/TMXPrinterList.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXHTTPTransfer.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXTonerInfo.h"
#include "model/TMXUSBStatus.h"

#include "KorvaneFramework/Cmn/SNet.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WaitScaledClock.h"


#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using KorvaneFramework::NetSDK::SNet;
using KorvaneFramework::NetSDK::SNetInterface;

namespace {

// net-snmp's own number of retries, which the framework's requests keep.
constexpr int kLibraryRetries = 5;
// The scheduler's answer and the hand-over, beyond the SNMP waits.
constexpr std::chrono::seconds kSchedulerAllowance {5};

const std::string kStatusPath = "/Glimra/gx.xml";

// The Korvane edition's main bundle with per-user folders of its own.
class PrinterListTest : public ::testing::Test
{
protected:
    // Builds a record without asking a device. The state is simply set, and the status bytes stay
    // at their initial zeros. A null address leaves the address list as the fresh record has it,
    // which differs from a list holding an empty string; "PORT:USB" also marks the printer as USB.
    static std::shared_ptr<TMXPrinter> printer(const QString& uri, const QString& address, int state)
    {
        auto printer = std::make_shared<TMXPrinter>();
        printer->setPrinterDeviceURL(uri);
        printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        printer->deviceConfig()->setIsUSB(address == "PORT:USB");
        if (!address.isNull())
            printer->printerInfo()->setIpAddressArray({address});
        printer->printerInfo()->setPrinterStatus(state);
        return printer;
    }

    // The port is part of the URI only. The address goes into the record bare, because SNMP and
    // HTTP requests are sent to it on their own ports.
    std::shared_ptr<TMXPrinter> networkPrinter(
        const SimulatedDevice& device, int state = TMXPrinterInfo::kReady)
    {
        const QString address = QString::fromStdString(device.address());
        return printer("socket://" + address + ":9100", address, state);
    }

    static QByteArray document(const SimulatedDevice& device, const std::string& path)
    {
        return QByteArray::fromStdString(KorvaneDeviceProfile::colour().documents().at(path).bytes);
    }

    KorvaneEdition m_edition;
};

} // namespace

// The device is up and would answer, so an empty request log shows that the inactive state alone
// stops the selection from fetching. The tray list must still hold the very same object, since the
// comparison is between shared pointers.
TEST_F(PrinterListTest, SelectingAnInactivePrinterFetchesNothing)
{
    SimulatedDevice device;
    const auto off = networkPrinter(device, TMXPrinterInfo::kInactive);
    auto tray = std::make_shared<TMXPaperInfo>();
    off->printerInfo()->setPaperInfo({tray});
    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    list.setSelectedPrinter(off);
    EXPECT_EQ(list.selectedPrinter(), off);
    EXPECT_TRUE(device.httpRequests().empty());
    EXPECT_EQ(off->printerInfo()->paperInfo(), QList {tray});
    EXPECT_TRUE(off->printerInfo()->modelName().isNull());
}

TEST_F(PrinterListTest, StatusDocumentOfANetworkPrinter)
{
    SimulatedDevice device;
    const auto selected = networkPrinter(device);
    // Called directly, with no selection before it: the update works on the printer it is given
    // and needs no selected one.
    TMXPrinterList::updateGXDataForPrinter(*selected);
    EXPECT_EQ(selected->printerInfo()->gxXMLData(), document(device, kStatusPath));
    EXPECT_TRUE(selected->printerInfo()->traySensorAvailable());

    // A failed download leaves no document, even where there was one; the sensor flag stays.
    device.setHttpStatus(kStatusPath, 404);
    TMXPrinterList::updateGXDataForPrinter(*selected);
    EXPECT_TRUE(selected->printerInfo()->gxXMLData().isNull());
    EXPECT_TRUE(selected->printerInfo()->traySensorAvailable());
}

TEST_F(PrinterListTest, StatusTextFromTheHeldStatusBytes)
{
    SimulatedDevice device;
    const auto selected = networkPrinter(device);
    // The messages are looked up in the status document, so without one there is no text, even
    // though the record has status bytes.
    TMXPrinterList::updateDetailStatusForPrinter(*selected);
    EXPECT_TRUE(selected->printerInfo()->detailStatus().isNull());

    selected->printerInfo()->setGxXMLData(document(device, kStatusPath));
    struct Case
    {
        TMXPrinter::StatusBytes status;
        QString text;
    };
    // Byte 0 gives the kind of state and byte 3 the cause: 0x04 with cause 1 finds the paper jam
    // message. Bytes not written out are zero. The cases run in order on one printer, and the last
    // depends on this: cause 7 has no message, so the "Sleeping" of the case before it must
    // remain.
    const Case cases[] = {
        {{0x00, 0, 0, 0, 80, 65, 50, 35}, "Ready"},
        {{0x02, 0, 0, 0x03}, "Toner is low"},
        {{0x04, 0, 0, 0x01}, "Paper jam in the printer"},
        {{0x06, 0, 0, 0x02}, "Front cover is open"},
        {{0x00, 0xAA, 0xAA, 0xAA}, "Sleeping"},
        // Nothing matches: the last text stays.
        {{0x02, 0, 0, 0x07}, "Sleeping"},
    };
    for (const Case& c : cases) {
        selected->setStatusByte(c.status);
        TMXPrinterList::updateDetailStatusForPrinter(*selected);
        EXPECT_EQ(selected->printerInfo()->detailStatus(), c.text);
    }
}

// With no matching printer on the bus the ids stay at -1 and there is nothing to read a document
// from. The old document is then dropped, so that it cannot pass for a current one, but the trays
// already known are kept.
TEST_F(PrinterListTest, USBPrinterWithoutUSBIdsKeepsItsTraysAndGetsNoStatusDocument)
{
    FakeUSBBackend backend; // an empty bus: no printer matches the queue's serial
    const auto usb = printer("usb://Korvane/KM-1710?serial=KM0042", "PORT:USB", TMXPrinterInfo::kReady);
    usb->printerInfo()->setGxXMLData("<old/>");
    auto tray = std::make_shared<TMXPaperInfo>();
    usb->printerInfo()->setPaperInfo({tray});
    // The counter runs on across tests, so only its change matters. No change means that a USB
    // printer was not asked over HTTP.
    const quint64 transfers = TMXHTTPTransfer::requestCount();

    TMXPrinterList::sharedPrinterList().setSelectedPrinter(usb);

    EXPECT_EQ(usb->printerInfo()->VID(), -1);
    EXPECT_EQ(usb->printerInfo()->PID(), -1);
    EXPECT_TRUE(usb->printerInfo()->gxXMLData().isNull());
    EXPECT_EQ(usb->printerInfo()->paperInfo(), QList {tray});
    EXPECT_TRUE(usb->printerInfo()->tonerInfo().isEmpty());
    EXPECT_EQ(TMXHTTPTransfer::requestCount(), transfers);
}

// A single selection has to collect everything from the USB device, with no state read beforehand.
// That is the difference from a network printer, whose status bytes must already be in the record.
TEST_F(PrinterListTest, SelectedUSBPrinterGetsItsFactsStatusDocumentTonerTraysAndStatusText)
{
    FakeUSBBackend backend;
    const auto device = backend.attach(0x0b7a, 0x4012, "KM0042");
    const std::string statusDocument = KorvaneDeviceDocuments::statusDocument("KM-1710", "K");
    // Manufacturer and model are joined to the model name expected below, "Korvane KM-1710".
    device->setDeviceId("MFG:Korvane;MDL:KM-1710;CMD:PJL,PCL;EXT:1;");
    // The CMD list in the device ID has no TMX in it; this answer, a zero-terminated command list,
    // does, and TMX support is expected below.
    device->answerControl(224, 256, {'T', 'M', 'X', ',', 'P', 'J', 'L', 0});
    device->setPicture(FakeUSBPrinter::Bytes(40, 0x47));
    device->setStatusDocument(FakeUSBPrinter::Bytes(statusDocument.begin(), statusDocument.end()));
    // Byte 4 is the black level, 12 percent. The colour levels are 0x65, which is 101 and so just
    // past the valid range; they count as no toner, which leaves the single "Black" entry.
    device->setStatus({0x02, 0, 0, KorvaneDeviceDocuments::kTonerLowCause, 12, 0x65, 0x65, 0x65});
    // Size codes of the device's own table: 5 is A4, 2 Letter.
    FakeUSBPrinter::Trays trays;
    // The fields are size code, type code, capacity and level. Here size 5 and type 0 become A4
    // and Plain, with 200 of 250 sheets left; in the next tray size 2 and type 2 become Letter and
    // Transparency.
    trays.tray1 = FakeUSBPrinter::Tray {5, 0, 250, 200};
    trays.mpTray = FakeUSBPrinter::Tray {2, 2, 100, 0};
    device->setTrays(trays);

    const auto usb = printer("usb://Korvane/KM-1710?serial=KM0042", "PORT:USB", TMXPrinterInfo::kWarning);
    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    list.setSelectedPrinter(usb);

    const TMXPrinterInfo& info = *usb->printerInfo();
    EXPECT_EQ(info.modelName(), "Korvane KM-1710");
    EXPECT_EQ(info.serialNumber(), "KM0042");
    EXPECT_EQ(info.VID(), 0x0b7a);
    EXPECT_EQ(info.PID(), 0x4012);
    EXPECT_TRUE(usb->deviceConfig()->isTMXSupported());
    EXPECT_FALSE(info.printerImagePath().isEmpty());
    EXPECT_EQ(info.gxXMLData().toStdString(), statusDocument);
    EXPECT_TRUE(info.traySensorAvailable());
    ASSERT_EQ(info.tonerInfo().size(), 1);
    EXPECT_EQ(info.tonerInfo()[0]->sTonerName(), "Black");
    EXPECT_EQ(info.tonerInfo()[0]->sTonerPercentage(), 12);
    EXPECT_EQ(info.tonerInfo()[0]->sTonerID(), "TK-1710K");
    EXPECT_EQ(info.detailStatus(), "Toner is low");
    const auto rows = info.paperInfo();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->input(), "Tray 1");
    EXPECT_EQ(rows[0]->paperSize(), "A4");
    EXPECT_EQ(rows[0]->paperType(), "Plain");
    EXPECT_EQ(rows[0]->capacity(), 250);
    EXPECT_EQ(rows[0]->paperLevel(), 200);
    EXPECT_EQ(rows[1]->input(), "MP Tray");
    EXPECT_EQ(rows[1]->paperSize(), "Letter");
    EXPECT_EQ(rows[1]->paperType(), "Transparency");
    EXPECT_EQ(backend.openHandles(), 0);

    // The trays are named by the printer's own document whatever printer is selected.
    const auto other = printer("socket://127.0.0.1", "127.0.0.1", TMXPrinterInfo::kInactive);
    // This document gives code 5, the A4 of the USB printer, the name B5. If the trays were named
    // from the selected printer's table, the tray would turn into B5. The other printer is
    // inactive, so selecting it fetches nothing and this document stays in place.
    other->printerInfo()->setGxXMLData("<StatusMonitorInfo><PaperSizeTable>"
                                       "<PaperSize name=\"B5\" usbcode=\"5\" snmpcode=\"iso_b5\"/>"
                                       "</PaperSizeTable></StatusMonitorInfo>");
    list.setSelectedPrinter(other);
    TMXPrinterList::updatePaperInfoForPrinter(*usb);
    ASSERT_FALSE(info.paperInfo().isEmpty());
    EXPECT_EQ(info.paperInfo()[0]->paperSize(), "A4");

    // The state the printer holds stays that of its last state read.
    EXPECT_EQ(usb->statusByte(), TMXPrinter::StatusBytes {});
}

// The two printers share vendor id, product id, model and status document, and differ only in
// serial, status and tray. Each expected value differs between them, so reading the wrong device
// would fail a check.
TEST_F(PrinterListTest, TwoUSBPrintersOfOneModelAreEachReadThemselves)
{
    WaitScaledClock clock {1000};
    // Declared after the clock it installs, so it is undone before that clock goes away.
    ScopedClock installed {clock};
    FakeUSBBackend backend;
    const std::string statusDocument = KorvaneDeviceDocuments::statusDocument("KM-1710", "K");
    // Serial, status and tray size are set on the device; the remaining fields are what must be
    // read back. For the first, 0x04 gives the error state, 30 is the black level and size code 5
    // is A4.
    struct Device
    {
        const char* serial;
        FakeUSBPrinter::StatusBytes status;
        uint8_t traySize;
        int state;
        int toner;
        const char* text;
        const char* paper;
    };
    // The first one sleeps: it must be woken before its status document can be read.
    const Device devices[] = {
        {"KM0001", {0x04, 0, 0, KorvaneDeviceDocuments::kPaperJamCause, 30, 0x65, 0x65, 0x65}, 5,
            TMXPrinterInfo::kError, 30, "Paper jam in the printer", "A4"},
        {"KM0002", {0x02, 0, 0, KorvaneDeviceDocuments::kTonerLowCause, 8, 0x65, 0x65, 0x65}, 2,
            TMXPrinterInfo::kWarning, 8, "Toner is low", "Letter"},
    };
    std::vector<std::shared_ptr<FakeUSBPrinter>> attached;
    for (const Device& d : devices) {
        auto device = backend.attach(0x0b7a, 0x4012, d.serial);
        device->setDeviceId("MFG:Korvane;MDL:KM-1710;CMD:PJL,PCL;");
        device->setStatusDocument(FakeUSBPrinter::Bytes(statusDocument.begin(), statusDocument.end()));
        device->setStatus(d.status);
        FakeUSBPrinter::Trays trays;
        trays.tray1 = FakeUSBPrinter::Tray {d.traySize, 0, 250, 100};
        device->setTrays(trays);
        attached.push_back(device);
    }
    attached[0]->setSleeping(true);

    for (const Device& d : devices) {
        const auto usb = printer(QStringLiteral("usb://Korvane/KM-1710?serial=%1").arg(d.serial), "PORT:USB",
            TMXPrinterInfo::kReady);
        // The record is created as ready, so an error or a warning can only have come from the
        // device whose serial is in the URI. The read happens before the selection, while the
        // first printer is still asleep.
        EXPECT_EQ(TMXUSBStatus::getUSBPrinterStatus(*usb), d.state) << d.serial;
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(usb);

        const TMXPrinterInfo& info = *usb->printerInfo();
        EXPECT_EQ(info.serialNumber(), d.serial);
        EXPECT_EQ(info.gxXMLData().toStdString(), statusDocument) << d.serial;
        ASSERT_EQ(info.tonerInfo().size(), 1) << d.serial;
        EXPECT_EQ(info.tonerInfo()[0]->sTonerPercentage(), d.toner) << d.serial;
        EXPECT_EQ(info.detailStatus(), d.text) << d.serial;
        ASSERT_FALSE(info.paperInfo().isEmpty()) << d.serial;
        EXPECT_EQ(info.paperInfo()[0]->paperSize(), d.paper) << d.serial;
    }
    // Shows that the sleeping printer was really woken, and did not deliver its document while
    // asleep.
    EXPECT_FALSE(attached[0]->isSleeping());
    EXPECT_EQ(backend.openHandles(), 0);
}

// The state is ready, so it is the missing address that prevents the request. Unlike a USB printer
// that cannot be found, this one keeps its old document, because no download was tried and none
// failed.
TEST_F(PrinterListTest, PrinterWithoutAddressIsNotAsked)
{
    const auto nowhere = printer("socket://", QString(), TMXPrinterInfo::kReady);
    nowhere->printerInfo()->setGxXMLData("<old/>");
    const quint64 transfers = TMXHTTPTransfer::requestCount();
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nowhere);
    EXPECT_EQ(nowhere->printerInfo()->gxXMLData(), "<old/>");
    EXPECT_EQ(TMXHTTPTransfer::requestCount(), transfers);
}

TEST_F(PrinterListTest, SelectedNetworkPrinterGetsItsFactsStateTonerTraysAndStatusText)
{
    CupsScheduler scheduler;
    SimulatedDevice device;
    const std::string uri = "socket://" + device.address() + ":9100";
    scheduler.addQueue({"Office", uri, {}, "Office colour"});

    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    // Populating runs the enumeration, which also reads the device's state. The status bytes it
    // leaves in the record are the source of the toner levels and the text after the selection.
    list.populatePrinterList();
    ASSERT_EQ(list.printerList().size(), 1);
    const auto office = list.printerList().first();
    // An inactive printer would have nothing fetched, so a failure here explains all the checks
    // that follow.
    ASSERT_EQ(office->printerInfo()->printerStatus(), TMXPrinterInfo::kReady);

    list.setSelectedPrinter(office);

    const TMXPrinterInfo& info = *office->printerInfo();
    EXPECT_EQ(info.modelName(), "Korvane KC-2860 MFP");
    EXPECT_EQ(info.serialNumber(), "ZB7Q3AKC400123");
    EXPECT_EQ(info.hardwareAddress(), "00-15-99-A4-C2-0E");
    EXPECT_EQ(info.location(), "Second floor, room 214");
    EXPECT_TRUE(office->deviceConfig()->isTMXSupported());
    EXPECT_TRUE(office->deviceConfig()->isCHXSupported());
    EXPECT_TRUE(info.traySensorAvailable());
    EXPECT_EQ(info.detailStatus(), "Ready");

    // The order and the levels are those of status bytes 4 to 7: 80, 65, 50 and 35.
    const std::tuple<QString, int, QString> toners[] = {{"Black", 80, "TK-2860K"}, {"Cyan", 65, "TK-2860C"},
        {"Magenta", 50, "TK-2860M"}, {"Yellow", 35, "TK-2860Y"}};
    ASSERT_EQ(info.tonerInfo().size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const auto& [name, percentage, code] = toners[i];
        EXPECT_EQ(info.tonerInfo()[i]->sTonerName(), name);
        EXPECT_EQ(info.tonerInfo()[i]->sTonerPercentage(), percentage);
        EXPECT_EQ(info.tonerInfo()[i]->sTonerID(), code);
        EXPECT_TRUE(info.tonerInfo()[i]->isTonerInstalled());
    }

    ASSERT_EQ(info.paperInfo().size(), 2);
    EXPECT_EQ(info.paperInfo()[0]->input(), "Tray 1");
    EXPECT_EQ(info.paperInfo()[0]->paperSize(), "A4");
    EXPECT_EQ(info.paperInfo()[1]->input(), "MP Tray");
    EXPECT_EQ(info.paperInfo()[1]->paperSize(), "Letter");

    // The status text follows the status bytes the printer holds.
    device.setSnmpValue(oids::kStatus, SnmpValue::bytes({0x04, 0, 0, 0x01, 80, 0xFF, 0x65, 35}));
    // The read returns the state and leaves the new bytes in the printer; storing the state is up
    // to the caller. Without this line the next selection would still work from the old bytes.
    office->printerInfo()->setPrinterStatus(TMXSNMPDeviceInfo::getPrinterStatus(*office));
    EXPECT_EQ(info.printerStatus(), TMXPrinterInfo::kError);
    list.setSelectedPrinter(office);
    EXPECT_EQ(info.detailStatus(), "Paper jam in the printer");
    // Not installed reads 0 %; a level above 100 is no toner at all.
    ASSERT_EQ(info.tonerInfo().size(), 3);
    EXPECT_EQ(info.tonerInfo()[1]->sTonerName(), "Cyan");
    EXPECT_FALSE(info.tonerInfo()[1]->isTonerInstalled());
    EXPECT_EQ(info.tonerInfo()[1]->sTonerPercentage(), 0);
    EXPECT_EQ(info.tonerInfo()[2]->sTonerName(), "Yellow");
}

TEST_F(PrinterListTest, ActivePrintersComeFirst)
{
    CupsScheduler scheduler;
    SimulatedDevice off1;
    SimulatedDevice on;
    SimulatedDevice off2;
    // Devices that give no status read as inactive.
    off1.removeSnmpValue(oids::kStatus);
    off2.removeSnmpValue(oids::kStatus);
    scheduler.addQueue({"A", "socket://" + off1.address(), {}, "A"});
    scheduler.addQueue({"B", "socket://" + on.address(), {}, "B"});
    scheduler.addQueue({"C", "socket://" + off2.address(), {}, "C"});

    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    list.populatePrinterList();
    QStringList order;
    for (const auto& printer : list.printerList())
        order.append(printer->printerID());
    // "B" moves to the front because it is active, while "A" and "C" keep the order the scheduler
    // gave them.
    EXPECT_EQ(order, (QStringList {"B", "A", "C"}));
    EXPECT_EQ(list.printerList().first()->printerInfo()->printerStatus(), TMXPrinterInfo::kReady);
    EXPECT_EQ(list.printerList().last()->printerInfo()->printerStatus(), TMXPrinterInfo::kInactive);
    // Populating the list also saves the address table, and the inactive printers are entered in
    // it as well.
    EXPECT_EQ(TMXApplicationData::readAddressTable()->size(), 3);
}

// Tests an upper limit on the time and not an exact duration. The limit is the sum of the waits if
// the queues were asked strictly one after another.
TEST_F(PrinterListTest, ThreeSilentPrintersAreEnumeratedWithinTheirTimeOuts)
{
    CupsScheduler scheduler;
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (int i = 0; i < 3; ++i) {
        devices.push_back(std::make_unique<SimulatedDevice>());
        devices.back()->setSnmpSilent(true);
        // The device answers no identity query, the queue has no PPD or description, and its name
        // is neutral. The path in the URI is the only place where the vendor's name appears.
        scheduler.addQueue(
            {"Silent" + std::to_string(i), "lpd://" + devices.back()->address() + "/Korvane", {}, {}});
    }

    // Each queue costs one identity read and two status reads; each read is sent once unbound and once from
    // every local address, and each exchange waits its time-out once per try.
    std::vector<SNetInterface> interfaces;
    // The number of local addresses depends on the machine, so it is looked up at run time to form
    // the limit.
    ASSERT_TRUE(SNet::getLocalNetInterfaces(interfaces, 0, false));
    const auto perQueue = std::chrono::milliseconds(
        TMXSNMPDeviceInfo::kValueTimeoutMs + 2 * TMXSNMPDeviceInfo::kBinaryTimeoutMs);
    // With two local interfaces a read goes out three times, and with five retries each of these
    // waits six time-outs, so 18 in all per read. That is summed over the reads of a queue and
    // then taken for three queues.
    const auto bound
        = 3 * perQueue * (kLibraryRetries + 1) * int(1 + interfaces.size()) + kSchedulerAllowance;

    // The steady clock is not moved by changes to the system time, which could otherwise spoil the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(printers.size(), 3);
    for (const auto& printer : printers)
        EXPECT_FALSE(printer->printerInfo()->isPrinterActive());
    EXPECT_LT(took, bound);
}
