#include "model/TMXPrinterList.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXHTTPTransfer.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXTonerInfo.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

namespace {

const std::string kStatusPath = "/Glimra/gx.xml";

// The Korvane edition's main bundle with per-user folders of its own.
class PrinterListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString folder = QString::fromStdString(m_folder.path().string());
        setenv("XDG_DATA_HOME", (folder + "/data").toUtf8().constData(), 1);
        const QString app = folder + "/nexolt.app";
        QDir().mkpath(app + "/Contents/Resources");
        PropertyList::writeFile(
            app + "/Contents/Info.plist", QVariantMap {{"Vendor", "Korvane"}, {"CFBundleName", "nexolt"}});
        Bundle::setMainBundlePath(app);
    }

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

    TempFolder m_folder;
};

} // namespace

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
    TMXPrinterList::updateDetailStatusForPrinter(*selected);
    EXPECT_TRUE(selected->printerInfo()->detailStatus().isNull());

    selected->printerInfo()->setGxXMLData(document(device, kStatusPath));
    struct Case
    {
        TMXPrinter::StatusBytes status;
        QString text;
    };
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

TEST_F(PrinterListTest, USBPrinterWithoutUSBIdsKeepsItsTraysAndGetsNoStatusDocument)
{
    const auto usb = printer("usb://Korvane/KM-1710?serial=KM0042", "PORT:USB", TMXPrinterInfo::kReady);
    usb->printerInfo()->setGxXMLData("<old/>");
    auto tray = std::make_shared<TMXPaperInfo>();
    usb->printerInfo()->setPaperInfo({tray});
    const quint64 transfers = TMXHTTPTransfer::requestCount();

    TMXPrinterList::sharedPrinterList().setSelectedPrinter(usb);

    EXPECT_EQ(usb->printerInfo()->VID(), -1);
    EXPECT_EQ(usb->printerInfo()->PID(), -1);
    EXPECT_TRUE(usb->printerInfo()->gxXMLData().isNull());
    EXPECT_EQ(usb->printerInfo()->paperInfo(), QList {tray});
    EXPECT_TRUE(usb->printerInfo()->tonerInfo().isEmpty());
    EXPECT_EQ(TMXHTTPTransfer::requestCount(), transfers);
}

TEST_F(PrinterListTest, PrinterWithoutAddressIsNotAsked)
{
    const auto nowhere = printer("socket://", QString(), TMXPrinterInfo::kReady);
    nowhere->printerInfo()->setGxXMLData("<old/>");
    const quint64 transfers = TMXHTTPTransfer::requestCount();
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(nowhere);
    EXPECT_EQ(nowhere->printerInfo()->gxXMLData(), "<old/>");
    EXPECT_EQ(TMXHTTPTransfer::requestCount(), transfers);
}
