/*
 * Feeds short XML texts to GPXML and checks what its lookups answer afterwards. The tests that
 * need status entries share one fixed set, wrapped in the root element by a helper that returns
 * the loaded reader. A lookup by status bytes finds an entry under its mask, and texts and toner
 * flags are read from the entry found. The other tests cover toner settings, help names, unusable
 * documents, the size limit and the lenient comparison of names.
 */
#include "filter/GPXML.h"

#include <gtest/gtest.h>

namespace {

using Bytes = GPXML::StatusBytes;

// Does not look at isfail itself: a body that breaks the XML would show as failed lookups, so the
// first test asserts isfail before it uses the entries.
GPXML read(const std::string& body)
{
    GPXML reader;
    reader.loadXML("<?xml version=\"1.0\"?>\n<StatusMonitorInfo>" + body + "</StatusMonitorInfo>\n");
    return reader;
}

// The order matters: Low and AlsoLow have the same status bytes, so a match must stop at the
// first. PaperJam alone has a Mask, which covers bytes 0 and 1, and Bare has neither attributes
// nor children.
const std::string kEntries = "<Status>"
                             "<PaperJam STRING=\"Paper jam\" Color=\"K\">"
                             "<Status>[04][FF][00][00][00][00][00][00]</Status>"
                             "<Mask>[FF][FF][00][00][00][00][00][00]</Mask></PaperJam>"
                             "<!-- between entries -->\n"
                             "<Sleeping SHOWTONERLEVEL=\"false\">"
                             "<Status>[00][AA][AA][AA][00][00][00][00]</Status></Sleeping>"
                             "<Low SHOWTONERLEVEL=\"F\" LOWTONERSTATUS=\"true\">"
                             "<Status>[02][00][00][03][00][00][00][00]</Status></Low>"
                             "<AlsoLow STRING=\"second\">"
                             "<Status>[00][00][00][03][00][00][00][00]</Status></AlsoLow>"
                             "<Bare/>"
                             "</Status>";

} // namespace

TEST(GPXMLTest, MatchesStatusBytesUnderEachEntrysMask)
{
    const GPXML reader = read(kEntries);
    ASSERT_FALSE(reader.isfail);
    ASSERT_EQ(reader.entries().size(), 5u) << "the comment between entries is no entry";
    struct Case
    {
        Bytes status;
        const char* entry;
    };
    // In the first case the mask FF FF 00 and so on compares 04 FF and ignores 12 34 50 60 70 80.
    // In the last, byte 3 agrees with Low, but bytes 1 and 2 are 01 02 where Low has 00 00, so the
    // answer is an empty name.
    const Case cases[] = {
        {{0x04, 0xFF, 0x12, 0x34, 0x50, 0x60, 0x70, 0x80}, "PaperJam"},
        // Byte 1 differs under PaperJam's mask, and no other entry has these bytes 1 to 3.
        {{0x04, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, ""},
        // An entry without attributes keeps zero status bytes and the default mask.
        {{0x55, 0x00, 0x00, 0x00, 0x09, 0x09, 0x09, 0x09}, "Bare"},
        // Without a Mask only bytes 1 to 3 count.
        {{0x7F, 0xAA, 0xAA, 0xAA, 0x01, 0x02, 0x03, 0x04}, "Sleeping"},
        // Both entries match: the earlier one answers.
        {{0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}, "Low"},
        {{0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.getStatus(c.status), c.entry);
}

TEST(GPXMLTest, AnswersTheEntrysTextsAndTonerFlags)
{
    const GPXML reader = read(kEntries);
    const Bytes jam {0x04, 0xFF, 0, 0, 0, 0, 0, 0};
    const Bytes sleeping {0x00, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0};
    const Bytes low {0x00, 0x00, 0x00, 0x03, 0, 0, 0, 0};
    // Bytes 1 to 3 are 09, which no entry has, so the flags asked for with it are the defaults:
    // toner shown, toner not low.
    const Bytes unknown {0x00, 0x09, 0x09, 0x09, 0, 0, 0, 0};
    EXPECT_EQ(reader.getString("PaperJam"), "Paper jam");
    EXPECT_EQ(reader.getString("Nothing"), "");
    EXPECT_EQ(reader.getTonerColor(jam), "K");
    EXPECT_TRUE(reader.isShowToner(jam));
    EXPECT_FALSE(reader.isShowToner(sleeping)) << "\"false\" is FALSE by the lenient rule";
    EXPECT_FALSE(reader.isShowToner(low)) << "so is \"F\"";
    EXPECT_TRUE(reader.isShowToner(unknown));
    // AlsoLow matches these bytes too but has no LOWTONERSTATUS, so true also proves that the flag
    // comes from the earlier entry.
    EXPECT_TRUE(reader.isLowToner(low));
    EXPECT_FALSE(reader.isLowToner(jam));
    EXPECT_FALSE(reader.isLowToner(unknown));
}

TEST(GPXMLTest, ReadsTonerOrderAndTonerIDs)
{
    // The toner names come in two forms, an element (Black) and plain text (Cyan), and both must
    // set their flag. SEPARATOR gives its first character and stays out of the dictionary, while
    // TonerC is kept as a key although its value is empty.
    const GPXML reader = read("<Capabilities PSU=\"TRUE\" ExtendedJobTableCode=\"7\"/>"
                              "<URL><TonerOrder TonerK=\"TK-K\" TonerC=\"\" SEPARATOR=\";x\">"
                              "http://order.example/?model=KC&amp;lang=en</TonerOrder>"
                              "<TonerID><Black/>Cyan</TonerID></URL>");
    EXPECT_EQ(reader.m_szTonerURL, "http://order.example/?model=KC&lang=en");
    EXPECT_EQ(reader.m_cSeparator, ';');
    EXPECT_EQ(reader.tonerDic.at("TonerK"), "TK-K");
    EXPECT_TRUE(reader.tonerDic.contains("TonerC"));
    EXPECT_FALSE(reader.tonerDic.contains("SEPARATOR"));
    EXPECT_TRUE(reader.bBlackToner);
    EXPECT_TRUE(reader.bCyanToner);
    EXPECT_FALSE(reader.bMagentaToner);
    EXPECT_FALSE(reader.bYellowToner);
    EXPECT_EQ(reader.szPSU, "TRUE");
    EXPECT_EQ(reader.szExtenededJobTable, "7");
}

TEST(GPXMLTest, HelpNamesComeFromTheHTMLPart)
{
    const GPXML reader = read(kEntries
        + "<HTML><PaperJam><help>jam.html</help></PaperJam><Sleeping><h>sleep.html</h></Sleeping>"
          "<Low><![CDATA[]]><help>never.html</help></Low><AlsoLow><help>late.html</help></AlsoLow></HTML>");
    EXPECT_EQ(reader.getHelpHTML("PaperJam"), "jam.html");
    EXPECT_EQ(reader.getHelpHTML("Sleeping"), "sleep.html") << "\"h\" is help by the lenient rule";
    // A nameless node stops the walk; what was set before stays.
    EXPECT_EQ(reader.getHelpHTML("Low"), std::nullopt);
    EXPECT_EQ(reader.getHelpHTML("AlsoLow"), std::nullopt);
    // A name outside the table gets the default page, whereas an entry of the table for which no
    // help was set gives nullopt.
    EXPECT_EQ(reader.getHelpHTML("NoSuchEntry"), "DefaultMain");
}

TEST(GPXMLTest, DocumentsItCannotUse)
{
    GPXML broken;
    broken.loadXML("<StatusMonitorInfo><Status>");
    EXPECT_TRUE(broken.isfail);

    // Not the root: the table stays empty, and that is no failure.
    GPXML other;
    // The root's name is one letter longer than the expected one. The lenient rule accepts
    // shortened names but not longer ones.
    other.loadXML("<StatusMonitorInfoX><Status><Ready/></Status></StatusMonitorInfoX>");
    EXPECT_FALSE(other.isfail);
    EXPECT_TRUE(other.entries().empty());

    // Values too short or not hexadecimal leave the default mask and zero status bytes.
    const GPXML odd = read("<Status><Odd STRING=\"\"><Mask>[FF][FF]</Mask>"
                           "<Status>[0G][01][01][01][00][00][00][00]</Status></Odd>"
                           "<Other STRING=\"\"><Mask>[FF]</Mask></Other></Status>");
    ASSERT_EQ(odd.entries().size(), 2u);
    EXPECT_EQ(odd.entries()[0].pMask, GPXML::kDefaultMask);
    EXPECT_EQ(odd.entries()[1].pMask, GPXML::kDefaultMask);
    EXPECT_EQ(odd.entries()[1].pStatus, Bytes {});
}

TEST(GPXMLTest, TheTableHoldsFiveHundredEntries)
{
    std::string entries;
    // Makes E0 to E500, one more than fits, so the last entry kept is E499 and E500 is dropped
    // without a failure.
    for (int i = 0; i < 501; ++i)
        entries += "<E" + std::to_string(i) + " STRING=\"x\"/>";
    const GPXML reader = read("<Status>" + entries + "</Status>");
    ASSERT_EQ(reader.entries().size(), GPXML::kMaximumEntries);
    EXPECT_EQ(reader.entries().back().pElement, "E499");
}

TEST(GPXMLTest, LenientNameRule)
{
    // The first argument is the name found, the second the one wanted. It matches if it is a
    // beginning of the wanted name in any case, so an empty name matches too; Stau fails at its
    // fourth letter.
    EXPECT_TRUE(GPXML::isNamed("Status", "Status"));
    EXPECT_TRUE(GPXML::isNamed("stat", "Status"));
    EXPECT_TRUE(GPXML::isNamed("", "Status"));
    EXPECT_FALSE(GPXML::isNamed("StatusX", "Status"));
    EXPECT_FALSE(GPXML::isNamed("Stau", "Status"));
}
