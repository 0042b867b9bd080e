// Without launch arguments the window takes its printer from the scheduler's queues: the first USB printer,
// else the first network one.
#include "tests/ordering/OrdalisTestSupport.h"

#include "ordering/OrdalisInterface.h"
#include "platform/core/Bundle.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <QLocale>

#include <cstdlib>

using namespace nexolt::testsupport;
using namespace ordalis::test;

namespace {

const QString kApplicationName = QStringLiteral("Vorn Supplies Ordering");
constexpr uint16_t kVendorID = 0x0b7a;
constexpr uint16_t kProductID = 0x4212;

// A Korvane device sold under the Vorn name, as the edition's list of printers knows it.
KorvaneDeviceProfile vornDevice()
{
    KorvaneDeviceProfile profile = KorvaneDeviceProfile::colour();
    profile.set(oids::kDeviceId,
        SnmpValue::text("MFG:Vorn;CMD:PJL,PCL,POSTSCRIPT;MDL:MF-5600;CLS:PRINTER;DES:Vorn MF-5600;"));
    // The 45 goes with the picture inkCanister_k40 expected below, as the 20 in the USB device's
    // status goes with inkCanister_k20.
    profile.set(oids::kStatus, SnmpValue::bytes({0, 0, 0, 0, 45, 60, 60, 60}));
    return profile;
}

class OrdalisQueuesTest : public ::testing::Test
{
protected:
    // Has to come before any controller starts. The window runs inside the test binary here, so
    // the main bundle is pointed at the built program's, and the environment and locale are set
    // for the whole process.
    void SetUp() override
    {
        const std::string folder = m_home.path().string();
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        Bundle::setMainBundlePath(kBundle);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The default locale is shared by the process, so it is put back for the tests that follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    TempFolder m_home;
};

} // namespace

// The network queue is added first and also sorts first by name, so neither order can explain why
// the USB printer wins. The first controller, started while only the network queue exists, shows
// the fallback. The second, started after the USB queue is added, shows the precedence.
TEST_F(OrdalisQueuesTest, TheFirstUSBPrinterComesBeforeAnEarlierNetworkOne)
{
    CupsScheduler scheduler;
    SimulatedDevice device(vornDevice());
    const QString address = QString::fromStdString(device.address());
    FakeUSBBackend backend;
    // The serial number, maker and model given here are repeated in the address of the B_USB queue
    // below, which ties that queue to this device.
    const auto usb = backend.attach(kVendorID, kProductID, "VN0042");
    usb->setNames("Vorn", "MF-4200");
    usb->setDeviceId("MFG:Vorn;MDL:MF-4200;CMD:PJL,PCL;");
    usb->setStatus({0, 0, 0, 0, 20, 0xFF, 0xFF, 0xFF});
    // The reply is the service tag as characters with a closing zero, which must not show up in
    // the label: "6HD3Q28".
    usb->answerControl(3, 0, {'6', 'H', 'D', '3', 'Q', '2', '8', 0});

    scheduler.addQueue({"A_Network", "socket://" + device.address(), {}, "Front office"});
    const auto network = startOrdalis({});
    EXPECT_FALSE(network->printer().isUSB());
    EXPECT_EQ(network->printer().ipAddress(), address);
    EXPECT_EQ(network->interface().tonerWindow->windowTitle(),
        "Vorn MF-5600(" + address + ")-" + kApplicationName);
    EXPECT_EQ(network->interface().serviceTag->text(), "Service Tag: 4KQ7ZB2");
    EXPECT_EQ(network->gaugeImage(), "inkCanister_k40");

    scheduler.addQueue({"B_USB", "usb://Vorn/MF-4200?serial=VN0042", {}, "Desk"});
    // A new controller is needed to see the added queue, while the first one stays alive beside
    // it.
    const auto chosen = startOrdalis({});
    EXPECT_TRUE(chosen->printer().isUSB());
    EXPECT_EQ(chosen->printer().VID(), kVendorID);
    EXPECT_EQ(chosen->printer().PID(), kProductID);
    EXPECT_EQ(chosen->interface().tonerWindow->windowTitle(), "Vorn MF-4200(USB)-" + kApplicationName);
    EXPECT_EQ(chosen->interface().serviceTag->text(), "Service Tag: 6HD3Q28");
    EXPECT_EQ(chosen->gaugeImage(), "inkCanister_k20");
}

TEST_F(OrdalisQueuesTest, NoQueueNoPrinter)
{
    CupsScheduler scheduler;
    // "Printer" is neither "USB" nor "Network", so the arguments name no printer and the choice
    // falls to the queues, of which this scheduler has none. The window still opens, with the bare
    // application name as its title.
    const auto controller = startOrdalis({"-port", "Printer"});
    EXPECT_EQ(controller->interface().tonerWindow->windowTitle(), kApplicationName);
    EXPECT_FALSE(controller->interface().serviceTag->isVisible());
    // Null rather than a picture name for an empty level: without a printer there is no reading to
    // draw.
    EXPECT_TRUE(controller->gaugeImage().isNull());
}
