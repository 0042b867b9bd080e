#include "platform/core/PrintManager.h"
#include "tests/support/CupsScheduler.h"

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

TEST(PrintManager, TheDeviceURIOfTheQueueOfExactlyThatName)
{
    CupsScheduler scheduler;
    scheduler.addQueue("Office_Colour", "socket://127.0.0.1:9100");
    scheduler.addQueue("Reception", "lpd://127.0.0.1/reception");

    EXPECT_EQ(PrintManager::deviceURIForQueue("Office_Colour"), "socket://127.0.0.1:9100");
    EXPECT_EQ(PrintManager::deviceURIForQueue("Reception"), "lpd://127.0.0.1/reception");
    // The scheduler finds queues without regard to case; the id must match exactly.
    EXPECT_TRUE(PrintManager::deviceURIForQueue("office_colour").isNull());
    EXPECT_TRUE(PrintManager::deviceURIForQueue("Nobody").isNull());
    for (const QString& id :
         {QString(), QString("a/b"), QString("a b"), QString("a#b"), QString(128, 'x')}) {
        EXPECT_FALSE(PrintManager::isPlausibleQueueName(id)) << id.toStdString();
        EXPECT_TRUE(PrintManager::deviceURIForQueue(id).isNull());
    }
}
