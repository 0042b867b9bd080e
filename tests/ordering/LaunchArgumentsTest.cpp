/*
 * Runs argument lists through LaunchArguments, first for the raw key lookups and then for the
 * printer and window title that PrinterChoice derives from them. The first test fixes how a list
 * is cut into pairs, which the second relies on. Each row is checked in a loop, so the failure
 * messages carry the joined arguments to tell which row failed.
 */
#include "ordering/LaunchArguments.h"
#include "ordering/PrinterChoice.h"
#include "tests/ordering/OrdalisTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

TEST(LaunchArguments, StrictKeyValuePairs)
{
    // The list is read strictly in twos once a key is met: in "-modelName -port -port Network" the
    // first "-port" is used up as a value, so the second one is the key and yields "Network". A
    // leading word without a dash is passed over alone, and of two equal keys the later wins.
    const struct
    {
        QStringList arguments;
        const char* key;
        // Optional, so that an absent key (nullopt) stays distinct from one given with an empty
        // value.
        std::optional<QString> value;
    } cases[] = {
        {{"-port", "USB", "-vendorID", "1234"}, "port", "USB"},
        {{"-port", "USB", "-vendorID", "1234"}, "vendorID", "1234"},
        // A value that begins with "-" stays a value.
        {{"-modelName", "-port", "-port", "Network"}, "modelName", "-port"},
        {{"-modelName", "-port", "-port", "Network"}, "port", "Network"},
        {{"-modelName", ""}, "modelName", ""},
        // A key without a value counts as absent.
        {{"-ipAddress", "127.0.0.9", "-port"}, "port", std::nullopt},
        {{"-ipAddress", "127.0.0.9", "-port"}, "ipAddress", "127.0.0.9"},
        {{"stray", "-port", "Network"}, "port", "Network"},
        {{"-port", "USB", "-port", "Network"}, "port", "Network"},
        {{}, "port", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchArguments(c.arguments).stringForKey(c.key), c.value)
            << c.arguments.join(' ').toStdString() << " / " << c.key;

    // Text that is not wholly a number gives 0, not the leading 12 of "12abc". An absent key gives
    // 0 too, so the integer alone cannot tell the two apart.
    const LaunchArguments numbers({"-vendorID", "1234", "-productID", "-1", "-bad", "12abc"});
    EXPECT_EQ(numbers.integerForKey("vendorID"), 1234);
    EXPECT_EQ(numbers.integerForKey("productID"), -1);
    EXPECT_EQ(numbers.integerForKey("bad"), 0);
    EXPECT_EQ(numbers.integerForKey("absent"), 0);
}

TEST(LaunchArguments, NameThePrinterAndTheTitle)
{
    const QString name = "Vorn Supplies Ordering";
    const struct
    {
        QStringList arguments;
        // Depends on the port alone: "Network" without an address still counts as named, while
        // "usb" does not, as case matters.
        bool named;
        bool isUSB;
        // A USB row without ids expects 0 and 0, a network row -1 and -1.
        int VID;
        int PID;
        const char* ipAddress;
        // Empty as soon as the model name is empty, or the address of a network printer is.
        const char* title;
    } cases[] = {
        {{"-port", "USB", "-vendorID", "1234", "-productID", "5678", "-modelName", "M"}, true, true, 1234,
            5678, "", "M(USB)-Vorn Supplies Ordering"},
        {{"-port", "USB", "-modelName", ""}, true, true, 0, 0, "", ""},
        {{"-port", "USB"}, true, true, 0, 0, "", ""},
        {{"-port", "Network", "-ipAddress", "127.0.0.9", "-modelName", "M"}, true, false, -1, -1,
            "127.0.0.9", "M(127.0.0.9)-Vorn Supplies Ordering"},
        {{"-port", "Network", "-ipAddress", "127.0.0.9", "-modelName", ""}, true, false, -1, -1, "127.0.0.9",
            ""},
        // No address: no printer.
        {{"-port", "Network", "-modelName", "M"}, true, false, -1, -1, "", ""},
        {{"-port", "Network", "-ipAddress", "", "-modelName", "M"}, true, false, -1, -1, "", ""},
        {{"-port", "usb"}, false, false, -1, -1, "", ""},
        {{}, false, false, -1, -1, "", ""},
    };
    for (const auto& c : cases) {
        const LaunchArguments arguments(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        ASSERT_EQ(PrinterChoice::isNamedByArguments(arguments), c.named) << label;
        // The other columns of an unnamed row are only fillers, as no choice is built from its
        // arguments.
        if (!c.named)
            continue;
        const PrinterChoice choice = PrinterChoice::fromArguments(arguments, name);
        EXPECT_EQ(choice.isUSB(), c.isUSB) << label;
        EXPECT_EQ(choice.VID(), c.VID) << label;
        EXPECT_EQ(choice.PID(), c.PID) << label;
        EXPECT_EQ(choice.ipAddress(), c.ipAddress) << label;
        EXPECT_EQ(choice.applicationTitle(), c.title) << label;
    }
}
