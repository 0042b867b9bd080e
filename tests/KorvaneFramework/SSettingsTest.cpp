/*
 * Runs a property-list settings store against a real file. Fixture tests start from the same
 * sample list, written afresh into a temporary directory, and open a store on it that is read and
 * changed through typed calls addressed by key, by section and key, or by array index. Changes
 * reach the disk through flush, so the round-trip test flushes first and then reads through a
 * second store. Other tests cover refused reads, a file that is absent or turns bad, and the
 * function that makes paths absolute.
 */
#include "KorvaneFramework/Linux/SSettings.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Logger;

namespace {

// The numbers sit at the edges the typed getters must tell apart: 70000 is above the 16-bit limit
// of 65535, -40 has no unsigned form, and 3 and 2.5 are reals with and without a whole value.
// Network starts with six entries and the top level with four, which the count checks below rely
// on.
constexpr char kSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>Network</key>
    <dict>
        <key>Host</key><string>printer.local</string>
        <key>Port</key><integer>9100</integer>
        <key>Big</key><integer>70000</integer>
        <key>Offset</key><integer>-40</integer>
        <key>Secure</key><true/>
        <key>Blob</key><data>AQID</data>
    </dict>
    <key>Trays</key>
    <array><integer>1</integer><integer>70000</integer><string>Manual</string></array>
    <key>Scale</key><real>3</real>
    <key>Half</key><real>2.5</real>
</dict>
</plist>
)";

class SettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kfsettings.XXXXXX";
        m_dir = ::mkdtemp(pattern);
        m_path = m_dir / "Settings.plist";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(m_path) << kSettings;
    }
    // Removes the whole directory, so files that a test creates beside Settings.plist go too.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    TKFString ref() const { return TKFString(m_path.c_str()); }

    std::filesystem::path m_dir;
    std::filesystem::path m_path;
};

} // namespace

// Writes the extremes of the integer types along with texts, booleans and bytes, both at the top
// level and inside a section, then checks them through a store that shares only the file with the
// first.
TEST_F(SettingsFile, ValuesSetAndFlushedReadBackOfEveryType)
{
    SSettings settings(ref());
    ASSERT_TRUE(settings.isValid());
    EXPECT_TRUE(settings.setUInt16("Copies", 65535));
    EXPECT_TRUE(settings.setDWORD("Serial", 0xFFFFFFFF));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would give a wider type.
    EXPECT_TRUE(settings.setInt32("Adjust", -2147483647 - 1));
    EXPECT_TRUE(settings.setBoolean("Duplex", true));
    EXPECT_TRUE(settings.setCFString("Owner", "Ren\xc3\xa9"));
    EXPECT_TRUE(settings.setCFString("Network", "Host", "10.0.0.7"));
    EXPECT_TRUE(settings.setInt32("Network", "Offset", -7));
    // Zero and 0xFF would expose any handling of the data as NUL-terminated or plain ASCII text.
    const unsigned char bytes[] = {0, 0xFF, 0x10};
    EXPECT_TRUE(settings.replaceCFData("Network", "Blob", bytes, sizeof bytes));
    EXPECT_TRUE(settings.removeEntry("Network", "Big"));
    ASSERT_TRUE(settings.flush());

    SSettings again(ref());
    uint16_t copies = 0;
    uint32_t serial = 0;
    int32_t adjust = 0;
    int32_t offset = 0;
    bool duplex = false;
    bool secure = false;
    EXPECT_TRUE(again.getUInt16("Copies", copies));
    EXPECT_EQ(copies, 65535);
    EXPECT_TRUE(again.getDWORD("Serial", serial));
    EXPECT_EQ(serial, 0xFFFFFFFFu);
    EXPECT_TRUE(again.getInt32("Adjust", adjust));
    EXPECT_EQ(adjust, INT32_MIN);
    EXPECT_TRUE(again.getBoolean("Duplex", duplex));
    EXPECT_TRUE(duplex);
    EXPECT_TRUE(again.getInt32("Network", "Offset", offset));
    EXPECT_EQ(offset, -7);
    EXPECT_TRUE(again.getBoolean("Network", "Secure", secure));
    EXPECT_TRUE(secure);

    TKFString owner;
    EXPECT_TRUE(again.getCFString("Owner", owner));
    EXPECT_STREQ(owner.c_str(), "Ren\xc3\xa9");
    char macRoman[16];
    // The stored text is UTF-8, where the accented letter takes two bytes; the C string comes back
    // in Mac Roman, where it is the single byte 0x8E.
    EXPECT_TRUE(again.getCString("Owner", macRoman, sizeof macRoman));
    EXPECT_STREQ(macRoman, "Ren\x8e");
    unsigned char pascal[16];
    EXPECT_TRUE(again.getPString("Owner", pascal, sizeof pascal));
    // A Pascal string starts with its length: the byte 4, then four Mac Roman characters, so five
    // bytes are compared.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal), 5), "\x04Ren\x8e");
    TKFString host;
    EXPECT_TRUE(again.getCFString("Network", "Host", host));
    EXPECT_STREQ(host.c_str(), "10.0.0.7");
    Common::SDynamicBuffer<unsigned char> blob;
    EXPECT_TRUE(again.getCFData("Network", "Blob", blob));
    EXPECT_EQ(std::vector<unsigned char>(blob.getPtr(0), blob.getPtr(0) + blob.size()),
        std::vector<unsigned char>(bytes, bytes + 3));
    // Six sample entries less the removed Big; Host, Offset and Blob were overwritten under their
    // own keys and add nothing.
    EXPECT_EQ(again.numberOfItemsInSection("Network"), 5u);
    // Four sample entries plus the new Copies, Serial, Adjust, Duplex and Owner.
    EXPECT_EQ(again.numberOfItems(), 9u);
}

// A refused read returns false and must leave the caller's variable alone. The starting values 7
// and "keep" make a stray write visible.
TEST_F(SettingsFile, TypedGettersRefuseWhatDoesNotFit)
{
    SSettings settings(ref());
    uint16_t small = 7;
    uint32_t dword = 7;
    int32_t int32 = 7;
    char text[8] = "keep";
    EXPECT_FALSE(settings.getUInt16("Network", "Host", small));  // a text
    EXPECT_FALSE(settings.getUInt16("Network", "Big", small));   // 70000 does not fit 16 bits
    EXPECT_FALSE(settings.getDWORD("Network", "Offset", dword)); // negative
    EXPECT_FALSE(settings.getUInt16("Network", "Absent", small));
    EXPECT_FALSE(settings.getUInt16("Missing", "Port", small));
    EXPECT_FALSE(settings.getUInt16("", "Port", small));
    EXPECT_FALSE(settings.getUInt16("Network", nullptr, small));
    EXPECT_FALSE(settings.getInt32("Half", int32));                // a fraction
    // "printer.local" needs 14 bytes with its NUL and the buffer has 8; the text is refused, not
    // cut short.
    EXPECT_FALSE(settings.getCString("Network", "Host", text, 8)); // does not fit
    EXPECT_FALSE(settings.getCString("Network", "Host", text, 0));
    EXPECT_EQ(small, 7);
    EXPECT_EQ(dword, 7u);
    EXPECT_STREQ(text, "keep");
    EXPECT_TRUE(settings.getUInt16("Network", "Port", small));
    EXPECT_EQ(small, 9100);
    // A real is accepted as an integer when it has no fraction: 3 passes here, while 2.5 was
    // refused above.
    EXPECT_TRUE(settings.getInt32("Scale", int32));
    EXPECT_EQ(int32, 3);

    EXPECT_TRUE(settings.setCFString("Owner", "\xe4\xb8\xad")); // no Mac Roman form
    EXPECT_FALSE(settings.getCString("Owner", text, sizeof text));
    unsigned char pascal[300];
    // The length byte of a Pascal string reaches 255 at most, so 300 characters cannot be
    // expressed.
    const std::string longText(300, 'p');
    EXPECT_TRUE(settings.setCFString("Owner", longText.c_str()));
    EXPECT_FALSE(settings.getPString("Owner", pascal, sizeof pascal));
}

// Adding leaves an existing entry as it is and replacing does not create an absent one, yet both
// return true in those cases. A caller cannot tell from the result whether anything changed.
TEST_F(SettingsFile, DataIsAddedOrReplacedOnlyAsAsked)
{
    SSettings settings(ref());
    Common::SDynamicBuffer<unsigned char> blob;
    const unsigned char other[] = {9, 9};
    EXPECT_TRUE(settings.addCFDataNoDuplicateNames("Network", "Blob", other, 2));
    EXPECT_TRUE(settings.getCFData("Network", "Blob", blob));
    EXPECT_EQ(blob.size(), 3u); // the old data stays
    EXPECT_TRUE(settings.replaceCFData("Network", "Fresh", other, 2));
    EXPECT_FALSE(settings.getCFData("Network", "Fresh", blob));
    EXPECT_TRUE(settings.addCFDataNoDuplicateNames("Network", "Fresh", other, 2));
    EXPECT_TRUE(settings.getCFData("Network", "Fresh", blob));
    EXPECT_EQ(blob.size(), 2u);
    // A section that does not exist is not created on demand, neither for data nor for text.
    EXPECT_FALSE(settings.addCFDataNoDuplicateNames("Missing", "Fresh", other, 2));
    EXPECT_FALSE(settings.setCFString("Missing", "Key", "v"));
}

TEST_F(SettingsFile, ArraysAreReadByIndex)
{
    SSettings settings(ref());
    uint32_t count = 0;
    uint32_t dword = 0;
    uint16_t small = 0;
    char text[16];
    EXPECT_TRUE(settings.getArrayItemCount("Trays", count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(settings.getDWORDFromArray("Trays", 1, dword));
    EXPECT_EQ(dword, 70000u);
    EXPECT_FALSE(settings.getUInt16FromArray("Trays", 1, small));
    EXPECT_TRUE(settings.getCStringFromArray("Trays", 2, text, sizeof text));
    EXPECT_STREQ(text, "Manual");
    EXPECT_FALSE(settings.getDWORDFromArray("Trays", 3, dword)); // index equal to the size
    // Network exists but is a dictionary, so it has no array count.
    EXPECT_FALSE(settings.getArrayItemCount("Network", count));
}

TEST_F(SettingsFile, StoreOverAMissingFileIsInvalid)
{
    SSettings settings(TKFString((m_dir / "absent.plist").c_str()));
    uint16_t value = 0;
    EXPECT_FALSE(settings.isValid());
    EXPECT_FALSE(settings.getUInt16("Copies", value));
    EXPECT_FALSE(settings.setUInt16("Copies", 1));
    EXPECT_FALSE(settings.flush());
    EXPECT_EQ(settings.numberOfItems(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "absent.plist"));

    // Attaching an empty dictionary makes the invalid store usable; it still remembers its path,
    // so the flush creates the file that was absent.
    settings.attachDictionary(plist_new_dict());
    EXPECT_TRUE(settings.setUInt16("Copies", 2));
    EXPECT_TRUE(settings.flush());
    EXPECT_TRUE(SSettings(TKFString((m_dir / "absent.plist").c_str())).getUInt16("Copies", value));
    EXPECT_EQ(value, 2);
}

TEST_F(SettingsFile, ReloadKeepsTheOldContentsWhenTheFileBreaks)
{
    SSettings settings(ref());
    // Opening the stream truncates the file, so this list fully replaces the sample: one top-level
    // key holding an empty section.
    std::ofstream(m_path) << "<plist><dict><key>Network</key><dict/></dict></plist>";
    EXPECT_TRUE(settings.reload());
    EXPECT_EQ(settings.numberOfItemsInSection("Network"), 0u);
    std::ofstream(m_path) << "broken";
    EXPECT_FALSE(settings.reload());
    EXPECT_TRUE(settings.isValid());
    // The one entry is Network from the last reload that succeeded, not the four of the original
    // sample.
    EXPECT_EQ(settings.numberOfItems(), 1u);
}

TEST(KFPropertyList, MakesPathsAbsolute)
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // A leading "./" is dropped before the working directory is put in front; an absolute path
    // passes through unchanged.
    EXPECT_EQ(std::string(URLRefFromCPath("./Log.txt").c_str()), std::string(cwd) + "/Log.txt");
    EXPECT_STREQ(URLRefFromCPath("/etc/x").c_str(), "/etc/x");
    EXPECT_TRUE(URLRefFromCPath("").empty());
    EXPECT_TRUE(URLRefFromCPath(nullptr).empty());
}
