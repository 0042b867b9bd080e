/*
 * Checks how property list files are written, vetted and read. Writing must replace a file whole
 * or leave it untouched, and settings that fail to flush must stay pending. Before a document is
 * parsed, a check on its raw bytes refuses nesting that is too deep, malformed structure and
 * embedded NUL characters, for XML and binary lists alike. The helpers build such documents by
 * hand, and the file tests confirm that the readers report an unacceptable file as no list. Tests
 * that touch files work in a temporary folder of their own.
 */
#include "KorvaneFramework/Linux/KFAtomicFile.h"
#include "KorvaneFramework/Linux/KFPropListDepth.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"
#include "KorvaneFramework/Linux/SSettings.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Logger;
using nexolt::testsupport::FileSizeLimit;

namespace {

// Gives each test a fresh folder under /tmp and removes it with its contents afterwards, so tests
// cannot see one another's files.
class Folder : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/kffiles.XXXXXX";
        m_dir = ::mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }
    static void write(const std::filesystem::path& path, const std::string& contents)
    {
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Counts what is directly in the folder, which shows whether a write left a temporary file
    // beside its target.
    size_t entries() const { return size_t(std::distance(std::filesystem::directory_iterator(m_dir), {})); }

    std::filesystem::path m_dir;
};

// Well-formed XML with the given number of arrays, one inside the other. The enclosing plist
// element is a level on top of these.
std::string nestedArrays(int depth)
{
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</plist>";
}

// A binary property list of the given objects (each its marker and 4-byte references), the first the top.
std::string binaryPlist(const std::vector<std::vector<uint32_t>>& arrays, size_t leaves = 0)
{
    std::string bytes = "bplist00";
    std::vector<uint32_t> offsets;
    // Appends a number with its highest byte first, as the binary format requires: 258 in four
    // bytes is 00 00 01 02.
    const auto be = [&bytes](uint64_t value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
    };
    for (const auto& refs : arrays) {
        offsets.push_back(uint32_t(bytes.size()));
        // A count below 15 fits in the low half of the marker, so three references give A3. From
        // 15 on that half is F and the count follows as a four-byte integer with its own marker
        // 12: sixteen references give AF 12 00 00 00 10.
        if (refs.size() < 15) {
            bytes += char(0xA0 | refs.size());
        } else {
            bytes += char(0xAF);
            bytes += char(0x12);
            be(refs.size(), 4);
        }
        for (uint32_t ref : refs)
            be(ref, 4);
    }
    // Leaves are numbered after the arrays, so with one array the first leaf is object 1.
    // References in the arrays must be chosen to match.
    for (size_t i = 0; i < leaves; ++i) {
        offsets.push_back(uint32_t(bytes.size()));
        bytes += char(0x09); // true
    }
    // The offset table starts right after the last object and holds one four-byte position per
    // object, in object order.
    const uint64_t table = bytes.size();
    for (uint32_t offset : offsets)
        be(offset, 4);
    // The trailer is 32 bytes: six unused, the widths of an offset and of a reference, then the
    // object count, the top object's index and the table's position in eight bytes each. Both
    // widths must agree with the 4 used when writing above.
    bytes += std::string(6, '\0');
    bytes += char(4);
    bytes += char(4);
    be(offsets.size(), 8);
    be(0, 8);
    be(table, 8);
    return bytes;
}

} // namespace

TEST_F(Folder, AFailedWriteKeepsTheOldFileWholeAndSaysWhy)
{
    const std::filesystem::path path = m_dir / "table.plist";
    const std::string old = "old contents, byte for byte";
    write(path, old);
    ::chmod(path.c_str(), 0640);
    const std::string replacement(500, 'n');
    // With limit 0 not a byte can be written; with limit 100 the 500-byte replacement fails
    // part-way. Both must leave the old file alone.
    for (const rlim_t limit : {rlim_t(0), rlim_t(100)}) {
        SCOPED_TRACE(limit);
        {
            // The limit holds for this scope, so the reads and the later successful write run
            // without it.
            FileSizeLimit full(limit);
            ASSERT_TRUE(full.isActive());
            // Cleared so that the error code checked below comes from this call.
            errno = 0;
            EXPECT_FALSE(WriteFileAtomically(path.c_str(), replacement.data(), replacement.size()));
            EXPECT_EQ(errno, EFBIG);
        }
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
    }
    EXPECT_TRUE(WriteFileAtomically(path.c_str(), replacement.data(), replacement.size()));
    EXPECT_EQ(read(path), replacement);
    struct stat info
    { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's mode is kept";

    // Owner-only access overrides the mode of the existing file, so 0640 becomes 0600.
    EXPECT_TRUE(WriteFileAtomically(path.c_str(), "x", 1, EFileAccess::OwnerOnly));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // A missing parent folder is an error; it is not created.
    EXPECT_FALSE(WriteFileAtomically((m_dir / "missing" / "file").c_str(), "x", 1));
}

TEST_F(Folder, SettingsThatCannotBeFlushedStayOnDisk)
{
    const std::filesystem::path path = m_dir / "Settings.plist";
    write(path,
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Copies</key><integer>2</integer>"
        "</dict></plist>");
    const std::string old = read(path);
    SSettings settings(TKFString(path.c_str()));
    // Setting a value changes it in memory. The file keeps its old text until a flush succeeds.
    ASSERT_TRUE(settings.setDWORD("Copies", 7));
    {
        FileSizeLimit full(100);
        ASSERT_TRUE(full.isActive());
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_EQ(read(path), old);
    // The failed flush did not drop the change, so repeating it without the limit writes the 7.
    EXPECT_TRUE(settings.flush());
    uint32_t copies = 0;
    // A new object reads the file afresh, so the value comes from disk and not from memory.
    EXPECT_TRUE(SSettings(TKFString(path.c_str())).getDWORD("Copies", copies));
    EXPECT_EQ(copies, 7u);
}

TEST(PropListDepth, DeepOrMalformedNestingIsRefusedBeforeParsing)
{
    struct Case
    {
        const char* name;
        std::string document;
        bool accepted;
    };
    // The plist element counts as a level, so one array fewer than kMaxPropListDepth is the
    // deepest XML accepted. Tags inside comments, CDATA, attribute values and processing
    // instructions are text and must neither raise nor lower the depth. Sharing one leaf among
    // several binary arrays is allowed, while a cycle or a reference past the object table is not.
    const std::vector<Case> cases = {
        {"shallow", nestedArrays(3), true},
        {"at the limit", nestedArrays(int(kMaxPropListDepth) - 1), true},
        {"beyond the limit", nestedArrays(int(kMaxPropListDepth)), false},
        {"200000 arrays", nestedArrays(200000), false},
        {"markup inside comments, CDATA and attributes does not count",
            "<plist version=\"1.0\"><!-- <array><array> --><array a=\"<array>\">"
            "<string><![CDATA[<array></array>]]></string><?pi <array> ?></array></plist>",
            true},
        {"closes hidden in a comment do not lower the count",
            "<plist><array><!-- </array></array> --><array/></array></plist>", true},
        {"mismatched close", "<plist><array></dict></plist>", false},
        {"unclosed", "<plist><array>", false},
        {"cut inside a tag", "<plist><array a=\"1", false},
        {"binary chain within the limit", binaryPlist({{1}, {2}, {}}), true},
        {"binary chain beyond the limit",
            [] {
                // Array i refers to array i + 1 and the last is empty, which makes a binary list
                // 200001 levels deep.
                std::vector<std::vector<uint32_t>> chain;
                for (uint32_t i = 0; i < 200000; ++i)
                    chain.push_back({i + 1});
                chain.push_back({});
                return binaryPlist(chain);
            }(),
            false},
        {"binary cycle", binaryPlist({{1}, {0}}), false},
        {"binary reference outside the table", binaryPlist({{7}}), false},
        {"binary with a long count", binaryPlist({std::vector<uint32_t>(16, 1)}, 1), true},
        {"binary leaves shared by many", binaryPlist({{1, 1, 1}, {2, 2}}, 1), true},
        {"binary containers shared into an exponential tree",
            [] {
                // Each of 40 arrays refers twice to the next. That is 41 objects but 2^40 paths,
                // so following every path would practically never end.
                std::vector<std::vector<uint32_t>> levels;
                for (uint32_t i = 0; i < 40; ++i)
                    levels.push_back({i + 1, i + 1});
                levels.push_back({});
                return binaryPlist(levels);
            }(),
            false},
        {"truncated binary", std::string("bplist00\xa1", 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropListDepthWithin(c.document.data(), c.document.size()), c.accepted);
    }
}

// libplist keeps a NUL character inside a string and then fails an assertion when the text is read.
TEST(PropListDepth, TextWithANulCharacterIsRefusedBeforeParsing)
{
    // Turns pairs of hex digits into bytes, which lets a case hold zero bytes that would end a C
    // string.
    const auto bytes = [](const char* hex) {
        std::string text;
        for (const char* c = hex; c[0] && c[1]; c += 2)
            text.push_back(char(std::stoi(std::string(c, 2), nullptr, 16)));
        return text;
    };
    struct Case
    {
        const char* name;
        std::string document;
        bool accepted;
    };
    // The XML case passes its length of 40 explicitly, because building the string from the bare
    // literal would stop at the NUL.
    const std::vector<Case> cases = {
        {"XML with a NUL byte", std::string("<plist><string>Kor\0vane</string></plist>", 40), false},
        {"binary key \"a\\0b\"",
            bytes(
                "62706c6973743030d10102536100625176080b0f00000000000001010000000000000003000000000000000000"
                "00000000000011"),
            false},
        {"binary UTF-16 text with U+0000",
            bytes(
                "62706c6973743030d10102514b6300e900000078080b0d00000000000001010000000000000003000000000000"
                "00000000000000000014"),
            false},
        {"binary UTF-16 text without",
            bytes(
                "62706c6973743030d10102514b6200e90078080b0d000000000000010100000000000000030000000000000000"
                "0000000000000012"),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropListDepthWithin(c.document.data(), c.document.size()), c.accepted);
    }
}

TEST_F(Folder, DeepListsReadAsNoListAndBigNumbersDoNotFit)
{
    const std::filesystem::path deep = m_dir / "Deep.plist";
    write(deep, nestedArrays(200000));
    // Both ways of reading a file must apply the nesting check, not just the function tested
    // directly above.
    EXPECT_FALSE(GetPropListFromURL(TKFString(deep.c_str())));
    EXPECT_FALSE(SSettings(TKFString(deep.c_str())).isValid());

    const std::filesystem::path path = m_dir / "Numbers.plist";
    write(path,
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>Huge</key><integer>18446744073709551615</integer>"
        "<key>Beyond</key><integer>99999999999999999999999</integer>"
        "<key>Minus</key><integer>-1</integer>"
        "<key>Top</key><integer>4294967295</integer></dict></plist>");
    SSettings settings(TKFString(path.c_str()));
    ASSERT_TRUE(settings.isValid());
    // The 5 is a marker: a getter that fails must leave its output as it was.
    uint32_t dword = 5;
    int32_t int32 = 5;
    for (const char* key : {"Huge", "Beyond"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(settings.getDWORD(key, dword));
        EXPECT_FALSE(settings.getInt32(key, int32));
    }
    EXPECT_EQ(dword, 5u);
    EXPECT_TRUE(settings.getInt32("Minus", int32));
    EXPECT_EQ(int32, -1);
    // The stored -1 fits a signed 32-bit value but no unsigned one, so it is refused rather than
    // wrapped to 4294967295, which is a valid value of its own.
    EXPECT_FALSE(settings.getDWORD("Minus", dword));
    EXPECT_TRUE(settings.getDWORD("Top", dword));
    EXPECT_EQ(dword, 4294967295u);
}

TEST_F(Folder, ANamedPipeOrAFolderInTheFilesPlaceReadsAsNoListAtOnce)
{
    // Nothing writes to the pipe: a reader that opened it plainly would wait for a writer for ever. The
    // policy file sits in whatever folder a program is started from, so the logger reads it this way too.
    const std::filesystem::path pipe = m_dir / "Debug.plist";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = m_dir / "Folder.plist";
    // A folder can be opened for reading on Linux, though reading from it fails, so a successful
    // open does not prove there is a file.
    std::filesystem::create_directory(folder);
    for (const auto& path : {pipe, folder}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_FALSE(GetPropListFromURL(TKFString(path.c_str())));
        EXPECT_FALSE(SSettings(TKFString(path.c_str())).isValid());
    }
}
