/*
 * Pins down the exact results of the shell's small helpers: text clean-up and search, hex parsing,
 * the picture and text for a printer state, and the making of device URLs. The cases concentrate
 * on the edges, such as tabs, empty text, malformed digits, unknown states and odd hosts. The
 * helpers are called directly with literal input, and the printer state test alone sets up a shell
 * environment first.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/NSArrayExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXDeviceURL.h"
#include "app/shell/TMXHexConversion.h"
#include "app/shell/TMXPrinterExtension.h"
#include "model/TMXPrinterInfo.h"

#include <gtest/gtest.h>

#include <array>

using namespace StringReplaceExtension;

TEST(StringAdditions, BlanksOnlyAreWhiteSpace)
{
    EXPECT_TRUE(isEmptyString("   "));
    // Just the space character counts as blank. A tab makes the text non-empty, and in the trim
    // case below it also protects the space behind it.
    EXPECT_FALSE(isEmptyString("\t"));
    // A run of three spaces becomes one "_", while the trailing space leaves none.
    EXPECT_EQ(stringByCompressingWhitespaceTo("one   two ", "_"), "one_two");
    EXPECT_EQ(trimStartAndEndWhiteSpaces("\t a "), "\t a");
    EXPECT_EQ(removeWhiteSpaces(" a b "), "ab");
    EXPECT_TRUE(hasSpecialCharactersInSet("a;b", "%;"));
    EXPECT_FALSE(hasSpecialCharactersInSet("ab", "%;"));
    // Matching runs from the left without overlap: the first two letters become "b" and the last
    // "a" stays. An empty search text, tested next, changes nothing.
    EXPECT_EQ(replaceString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceString("aaa", "", "b"), "aaa");
    EXPECT_EQ(replaceString("", "a", "b"), "");
    EXPECT_TRUE(NSArrayExtension::isStringPresent(QStringList{"word"}, "WORD", Qt::CaseInsensitive));
    EXPECT_FALSE(NSArrayExtension::isStringPresent(QStringList{"word"}, "WORD", Qt::CaseSensitive));
}

TEST(HexConversion, PairsAndBrackets)
{
    // Three characters are not a pair, so the result is 0 and not the value of the first two.
    EXPECT_EQ(convertHexStringToChar("1B2"), 0);
    // The results fit an unknown digit counting as -1: -1 * 16 + 0 is -16, which is 0xF0 in a
    // byte, and 0 * 16 - 1 is -1, which is 0xFF.
    EXPECT_EQ(convertHexStringToChar("G0"), 0xF0);
    EXPECT_EQ(convertHexStringToChar("0G"), 0xFF);
    EXPECT_EQ(convertHexStringToChar("0a"), 0xFF); // lower case is not in the alphabet by itself

    std::array<uint8_t, 2> bytes{0xAA, 0xAA};
    // Unlike the pair conversion above, this one takes lower case too. It returns the number of
    // bytes written.
    EXPECT_EQ(convertByteStringToBinary("[1b][2C]", bytes), 2u);
    EXPECT_EQ(bytes[0], 0x1B);
    EXPECT_EQ(bytes[1], 0x2C);
    EXPECT_EQ(convertByteStringToBinary("1b", bytes), 1u);
    EXPECT_EQ(bytes[0], 0x1B);
    // Empty text still counts as one piece: it overwrites the 0x1B of the previous call with 0.
    EXPECT_EQ(convertByteStringToBinary("", bytes), 1u);
    EXPECT_EQ(bytes[0], 0);
    // A text with more pieces than the buffer holds writes no further.
    std::array<uint8_t, 1> one{};
    EXPECT_EQ(convertByteStringToBinary("[01][02][03]", one), 1u);
    EXPECT_EQ(one[0], 1);
}

TEST(PrinterExtension, StateNamesAndDetails)
{
    ShellTestEnvironment environment;
    TMXPrinter printer;
    printer.setPrinterInfo(std::make_shared<TMXPrinterInfo>());
    const struct
    {
        int status;
        const char* image;
        const char* text;
        bool hasStatusImage;
    } cases[] = {{0, "icon54_device_single-printer_off_D.png", "Inactive", false},
                 {1, "icon54_device_single-printer_warning.png", "Warning", true},
                 {2, "icon54_device_single-printer_error.png", "Error", true},
                 {3, "icon54_device_single-printer.png", "Information", false},
                 {7, "", "", false}};
    for (const auto& c : cases) {
        printer.printerInfo()->setPrinterStatus(c.status);
        EXPECT_EQ(TMXPrinterExtension::getImageForPrinterState(printer), c.image);
        const QVariantMap details = TMXPrinterExtension::getPrinterStatusDetails(printer);
        EXPECT_EQ(details.value("Status").toString(), c.text);
        EXPECT_EQ(details.contains("StatusImage"), c.hasStatusImage) << c.status;
    }
}

TEST(DeviceURL, OnlyHostsAndAddressesMakeURLs)
{
    EXPECT_EQ(TMXDeviceURL::httpURL("192.168.1.5").toString(), "http://192.168.1.5/");
    // An IPv6 address needs brackets in a URL, as its colons would otherwise read as a port
    // separator.
    EXPECT_EQ(TMXDeviceURL::httpURL("fe80::1").toString(), "http://[fe80::1]/");
    EXPECT_EQ(TMXDeviceURL::httpURL("printer-1.local").toString(), "http://printer-1.local/");
    // Address literals in their canonical form, a zone kept, brackets taken as they come.
    EXPECT_EQ(TMXDeviceURL::checkedHost("[FE80:0:0::1]"), "[fe80::1]");
    EXPECT_EQ(TMXDeviceURL::checkedHost("fe80::1%eth0"), "[fe80::1%eth0]");
    EXPECT_EQ(TMXDeviceURL::checkedHost("::ffff:10.0.0.1"), "[::ffff:10.0.0.1]");
    // A host that is refused must give an invalid URL and not a repaired one. The list covers a
    // path, a space, user information, empty text, a leading hyphen, a slash inside a zone, a
    // second "::" and an unclosed bracket.
    for (const char* bad : {"PORT:USB", "Unknown", "evil.com/x?", "a b", "host@other", "", "-x", "fe80::1%a/b",
                            "1::2::3", "[10.0.0.1"})
        EXPECT_FALSE(TMXDeviceURL::httpURL(bad).isValid()) << bad;
}
