/*
 * Checks how a status document turns the eight status bytes into a text or help name, and how the
 * same kind of document yields the tray sensor flag and the paper size tables. An entry matches
 * when the status bytes, cut down by its mask, equal its own status bytes. Entries are tried in
 * document order and the first match decides, even if it has no text. Documents are small strings
 * built in each test.
 */
#include "model/TMXGxXMLParser.h"

#include <gtest/gtest.h>

using Bytes = TMXPrinter::StatusBytes;
using GxXMLRoutines::convertByteStringToBinary;
using GxXMLRoutines::convertHexStringToChar;

namespace {

QByteArray statusDocument(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StatusMonitorInfo><Status>" + entries
        + "</Status></StatusMonitorInfo>";
}

// Byte 0 has only bit 02 set, and the last four bytes are 0x64, or 100, so an entry matches only
// if its mask leaves those out.
const Bytes kWarningFull {0x02, 0x00, 0x00, 0x00, 0x64, 0x64, 0x64, 0x64};

} // namespace

TEST(TMXGxXMLParser, BytePairs)
{
    EXPECT_EQ(convertByteStringToBinary("[00][FF][FF][FF][00][00][00][00]"), (Bytes {0, 0xFF, 0xFF, 0xFF}));
    // Lower-case digits, a single digit and non-hex letters each give 0 but still take up a
    // position, so 05 lands in byte 4.
    EXPECT_EQ(convertByteStringToBinary("[1A][b2][3][ZZ][05]"), (Bytes {0x1A, 0, 0, 0, 0x05}));
    // The ninth and tenth pairs are dropped; missing ones, as in the empty string below, stay 0.
    EXPECT_EQ(convertByteStringToBinary("[01][02][03][04][05][06][07][08][09][0A]"),
        (Bytes {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(convertByteStringToBinary(""), Bytes {});
    EXPECT_EQ(convertHexStringToChar("7F"), 0x7F);
    EXPECT_EQ(convertHexStringToChar("7f"), 0);
}

TEST(TMXGxXMLParser, FirstMatchingEntryDecides)
{
    const QByteArray xml
        = statusDocument("<Ready STRING=\"Ready\"><Status>[00][00][00][00][00][00][00][00]</Status></Ready>"
                         "<Warning STRING=\"Toner low\" GeneralMSG=\"help_toner\">"
                         "<Mask>[02][00][00][00][00][00][00][00]</"
                         "Mask><Status>[02][00][00][00][00][00][00][00]</Status></Warning>");
    // The first entry's default mask compares only bytes 1 to 3.
    EXPECT_EQ(TMXGxXMLParser::getStatusForStatusCode(kWarningFull, xml), "Ready");
    // Without a GeneralMSG attribute the element's own name is returned.
    EXPECT_EQ(TMXGxXMLParser::getStatusNodeStatusCode(kWarningFull, xml), "Ready");

    const QByteArray warningFirst
        = statusDocument("<PaperJam STRING=\"Paper jam\"><Mask>[08][00][00][00][00][00][00][00]</Mask>"
                         "<Status>[08][00][00][00][00][00][00][00]</Status></PaperJam>"
                         "<Warning STRING=\"Toner low\" GeneralMSG=\"help_toner\">"
                         "<Mask>[02][00][00][00][00][00][00][00]</"
                         "Mask><Status>[02][00][00][00][00][00][00][00]</Status></Warning>");
    // For the jam entry 02 & 08 is 0 and not 08, so it is passed over; for the warning 02 & 02 is
    // 02, which matches.
    EXPECT_EQ(TMXGxXMLParser::getStatusForStatusCode(kWarningFull, warningFirst), "Toner low");
    EXPECT_EQ(TMXGxXMLParser::getStatusNodeStatusCode(kWarningFull, warningFirst), "help_toner");
    const Bytes jam {0x08};
    EXPECT_EQ(TMXGxXMLParser::getStatusNodeStatusCode(jam, warningFirst), "PaperJam");
    // Byte 0 is 00, so neither mask leaves the bit its entry asks for.
    EXPECT_TRUE(TMXGxXMLParser::getStatusForStatusCode(Bytes {0x00, 0xAA}, warningFirst).isNull());
}

TEST(TMXGxXMLParser, EntryWithoutMaskOrStatusMatchesAnAwakeDevice)
{
    const QByteArray xml = statusDocument("<Any STRING=\"Awake\"/>");
    // The missing status counts as zeros and the default mask looks at bytes 1 to 3, so 06 and FF
    // do not matter.
    EXPECT_EQ(TMXGxXMLParser::getStatusForStatusCode(Bytes {0x06, 0, 0, 0, 0xFF}, xml), "Awake");
    // The AA sleep mark lies in just those three bytes, so such an entry cannot match a sleeping
    // device.
    EXPECT_TRUE(TMXGxXMLParser::getStatusForStatusCode(Bytes {0, 0xAA, 0xAA, 0xAA}, xml).isNull());
    // A matching entry without a text gives none; later entries are not asked.
    EXPECT_TRUE(
        TMXGxXMLParser::getStatusForStatusCode(Bytes {}, statusDocument("<A/><B STRING=\"b\"/>")).isNull());
}

TEST(TMXGxXMLParser, MalformedOrAmbiguousDocumentsGiveNoText)
{
    const QByteArray twoStatus = "<StatusMonitorInfo><Status><A STRING=\"a\"/></Status>"
                                 "<Status><A STRING=\"a\"/></Status></StatusMonitorInfo>";
    const QByteArray documents[] = {
        twoStatus,
        statusDocument("<A STRING=\"a\"/>").left(60),
        "<StatusMonitorInfo/>",
        "\x00\x01\x02",
        QByteArray(),
    };
    for (const QByteArray& xml : documents) {
        EXPECT_TRUE(TMXGxXMLParser::getStatusForStatusCode(Bytes {}, xml).isNull());
        EXPECT_TRUE(TMXGxXMLParser::getStatusNodeStatusCode(Bytes {}, xml).isNull());
        EXPECT_FALSE(TMXGxXMLParser::getTraySensorInformation(xml));
    }
}

TEST(TMXGxXMLParser, TraySensorInAnyCapabilitiesElement)
{
    EXPECT_TRUE(TMXGxXMLParser::getTraySensorInformation("<S><Capabilities MultiTonerID=\"TRUE\"/>"
                                                         "<Capabilities TrayPaperSensor=\"TRUE\"/></S>"));
    // The value is compared with its case, so "true" does not count.
    EXPECT_FALSE(
        TMXGxXMLParser::getTraySensorInformation("<S><Capabilities TrayPaperSensor=\"true\"/></S>"));
    // Only direct children of the root are looked at, so an element one level deeper is missed.
    EXPECT_FALSE(
        TMXGxXMLParser::getTraySensorInformation("<S><X><Capabilities TrayPaperSensor=\"TRUE\"/></X></S>"));
}

TEST(TMXGxXMLParser, PaperSizeTables)
{
    const QByteArray xml
        = "<StatusMonitorInfo><PaperSizeTable>"
          "<PaperSize name=\"A4\" usbcode=\"5\" snmpcode=\"iso_a4\"/>"
          "<PaperSize name=\"A4 again\" usbcode=\"5\" snmpcode=\"a4_dup\"/>"
          "<PaperSize name=\"Letter\" usbcode=\"N/A\" snmpcode=\"na_letter\"/>"
          "<PaperSize usbcode=\"9\" snmpcode=\"nameless\"/>"
          "</PaperSizeTable><PaperSizeTable><PaperSize name=\"Late\" usbcode=\"7\"/></PaperSizeTable>"
          "</StatusMonitorInfo>";
    // For a repeated code the first name stays. The "N/A" code, the entry without a name and the
    // whole second table, with its code 7, are left out.
    EXPECT_EQ(TMXGxXMLParser::getPaperSizeFrom(xml, true), (QMap<QString, QString> {{"5", "A4"}}));
    EXPECT_EQ(TMXGxXMLParser::getPaperSizeFrom(xml, false),
        (QMap<QString, QString> {{"iso_a4", "A4"}, {"a4_dup", "A4 again"}, {"na_letter", "Letter"}}));
    // A readable document without a table gives an empty map, while an unreadable one gives no map
    // at all.
    EXPECT_EQ(TMXGxXMLParser::getPaperSizeFrom("<StatusMonitorInfo/>", true), (QMap<QString, QString>()));
    EXPECT_FALSE(TMXGxXMLParser::getPaperSizeFrom(QByteArray(), true));
}
