/*
 * Checks queue lookup by name and the listing of queues against a CupsScheduler that each test
 * fills for itself. Queues have to be added before PrintManager is asked, since its functions are
 * handed no scheduler. The first test also holds single lookups against the list, so the two ways
 * to a URI cannot drift apart.
 */
#include "platform/core/PrintManager.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

TEST(PrintManager, TheDeviceURIOfTheQueueOfExactlyThatName)
{
    CupsScheduler scheduler;
    scheduler.addQueue("Office_Colour", "socket://127.0.0.1:9100");
    scheduler.addQueue("Reception", "lpd://127.0.0.1/reception");

    EXPECT_EQ(PrintManager::deviceURIForQueue("Office_Colour"), "socket://127.0.0.1:9100");
    EXPECT_EQ(PrintManager::deviceURIForQueue("Reception"), "lpd://127.0.0.1/reception");
    // A queue is remembered by the URI the list gives its printer, escapes decoded alike.
    scheduler.addQueue("Desk", "usb://Korvane/KC-2860%20MFP?serial=ZB%2F01");
    // %20 comes back as a space and %2F as a slash, so the result differs from the string
    // registered above.
    EXPECT_EQ(PrintManager::deviceURIForQueue("Desk"), "usb://Korvane/KC-2860 MFP?serial=ZB/01");
    for (const PrintManager::Queue& queue : PrintManager::queues())
        EXPECT_EQ(PrintManager::deviceURIForQueue(queue.name), queue.deviceURI) << queue.name.toStdString();
    // The scheduler finds queues without regard to case; the id must match exactly.
    EXPECT_TRUE(PrintManager::deviceURIForQueue("office_colour").isNull());
    EXPECT_TRUE(PrintManager::deviceURIForQueue("Nobody").isNull());
    // The name of 128 characters is refused for its length alone, as it holds nothing but the
    // letter x.
    for (const QString& id :
         {QString(), QString("a/b"), QString("a b"), QString("a#b"), QString(128, 'x')}) {
        EXPECT_FALSE(PrintManager::isPlausibleQueueName(id)) << id.toStdString();
        EXPECT_TRUE(PrintManager::deviceURIForQueue(id).isNull());
    }
}

TEST(PrintManager, ListsEveryQueueInOrderWithItsFaxMark)
{
    CupsScheduler scheduler;
    TempFolder folder;
    PpdDescription faxPpd;
    faxPpd.fax = true;
    writePpd(folder.path() / "fax.ppd", faxPpd);
    writePpd(folder.path() / "plain.ppd", {});
    scheduler.addQueue({"Fax", "usb://Korvane/KC-2860?serial=F1", folder.path() / "fax.ppd", "Fax"});
    scheduler.addQueue({"Hall", "socket://127.0.0.1:9100", folder.path() / "plain.ppd", "Hall 100%"});
    // A queue without a PPD must still be listed, and counts as no fax.
    scheduler.addQueue({"Raw", "lpd://127.0.0.1/raw", {}, {}});

    const QList<PrintManager::Queue> queues = PrintManager::queues();
    // Ends the test on a wrong count, because the indexing below would run past a shorter list.
    ASSERT_EQ(queues.size(), 3);
    EXPECT_EQ(queues[0].name, "Fax");
    EXPECT_TRUE(queues[0].fax);
    EXPECT_EQ(queues[1].name, "Hall");
    EXPECT_EQ(queues[1].deviceURI, "socket://127.0.0.1:9100");
    EXPECT_EQ(queues[1].info, "Hall 100%");
    EXPECT_EQ(queues[1].makeAndModel, "Korvane KC-2860 MFP");
    EXPECT_FALSE(queues[1].fax);
    EXPECT_EQ(queues[2].name, "Raw");
    EXPECT_FALSE(queues[2].fax);
}
