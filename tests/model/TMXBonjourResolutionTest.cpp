#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nexolt::testsupport;

// Its own program: the DNS-SD library reads the system bus's address once per process, so the private bus
// must be named before anything resolves.
TEST(BonjourResolutionTest, QueuesAnnouncedByNameReachTheirDevice)
{
    KorvaneEdition edition;
    SessionBus bus;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str(), 1);
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    const auto avahi = startFake(kFakeAvahi, {bus.address(), device.address()});
    CupsScheduler scheduler;
    // The scheduler's own form of a Bonjour queue, and a name that holds a "%" of its own.
    scheduler.addQueue(
        {"Korvane_Office", "dnssd://Korvane%20KC-2860%20(Office)._ipp._tcp.local/?uuid=5f1e", {}, "Office"});
    scheduler.addQueue({"Korvane_Hall", "mdns://Hall%20100%2541._pdl-datastream._tcp.local.", {}, "Hall"});

    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();

    ASSERT_EQ(printers.size(), 2);
    for (const auto& printer : printers) {
        EXPECT_EQ(
            printer->printerInfo()->ipAddressArray(), QStringList {QString::fromStdString(device.address())})
            << printer->printerID().toStdString();
        EXPECT_EQ(printer->printerInfo()->printerStatus(), TMXPrinterInfo::kReady);
    }
    EXPECT_EQ(countLines(*avahi, "resolve Korvane KC-2860 (Office)|_ipp._tcp.|local"), 1) << avahi->output();
    EXPECT_EQ(countLines(*avahi, "resolve Hall 100%41|_pdl-datastream._tcp.|local."), 1) << avahi->output();
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}
