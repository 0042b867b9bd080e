/*
 * Checks the two halves of TMXPJLJob without a device: the functions that build the bytes of a
 * job, and those that read a reply. Most tests are tables or hand-built replies, many of them cut
 * at a chosen byte to show what a short answer yields. A builder and its reader depend on the same
 * numbers for the storage kind, since the reader expects the echo of the matching inquiry.
 */
#include "model/TMXPJLJob.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kUEL("\x1B%-12345X");

// Takes int values so that bytes above 0x7F need no cast in the list, and appends them one by one
// so that zeros are kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// A 16-character field, right-aligned as the device pads it.
QByteArray field(const QByteArray& text)
{
    // A text of more than 16 characters is not cut and would shift the fields after it.
    return QByteArray(16 - text.size(), ' ') + text;
}

} // namespace

TEST(TMXPJLJob, JobsAreTheDevicesTextsBetweenExitSequences)
{
    // The caller supplies the command texts; the builder adds " = ", the identifier and the line
    // end. "Single" serves for one identifier, "Multiple" and "End" for several.
    const QVariantMap fontCommands {{"Single", "@PJL\r\n@PJL FSDELETEFONT"},
        {"Multiple", "@PJL\r\n@PJL FSMULTIDELETEFONT"}, {"End", "@PJL FLASH MULTIJOBEND\r\n"}};
    // Kind 1 gives DIMM and volume 1:, kind 2 gives HDD and volume 0:, and the flag true selects
    // forms instead of fonts. The PostScript deletions return an optional, which may be
    // dereferenced here because these names are accepted. Empty lists give an empty job, without
    // even an exit sequence.
    const struct
    {
        QByteArray job;
        QByteArray expected;
    } cases[] = {
        {TMXPJLJob::pjlStatusJob(), kUEL + "@PJL INFO STATUS\r\n" + kUEL},
        {TMXPJLJob::targetTypeJob(), kUEL + "@PJL\r\n@PJL INQUIRE PSFILESYS\r\n" + kUEL},
        {TMXPJLJob::memorySizeJob(1), kUEL + "@PJL\r\n@PJL INQUIRE PSDIMMSIZE\r\n" + kUEL},
        {TMXPJLJob::memorySizeJob(2), kUEL + "@PJL\r\n@PJL INQUIRE PSHDDSIZE\r\n" + kUEL},
        {TMXPJLJob::psInfoJob(1, true), kUEL + "@PJL\r\n@PJL INQUIRE PSFRMINFO=DIMM\r\n" + kUEL},
        {TMXPJLJob::psInfoJob(2, false), kUEL + "@PJL\r\n@PJL INQUIRE PSFNTINFO=HDD\r\n" + kUEL},
        {TMXPJLJob::directoryListJob(1, true),
            kUEL + "@PJL\r\n@PJL FSPSDIRLIST NAME=\"1:/RESOURCE/forms\"\r\n" + kUEL},
        {TMXPJLJob::directoryListJob(2, false),
            kUEL + "@PJL\r\n@PJL FSPSDIRLIST NAME=\"0:/RESOURCE/fonts\"\r\n" + kUEL},
        {TMXPJLJob::macroInfoJob(), kUEL + "@PJL\r\n@PJL FSMACROINFO\r\n" + kUEL},
        {TMXPJLJob::fontInfoJob(), kUEL + "@PJL\r\n@PJL FSFONTINFO\r\n" + kUEL},
        {TMXPJLJob::enableMacroJob(true, 12), kUEL + "@PJL\r\n@PJL FSMACROID = 12\r\n" + kUEL},
        {TMXPJLJob::enableMacroJob(false, 12), kUEL + "@PJL\r\n@PJL FSMACROID = 65535\r\n" + kUEL},
        {*TMXPJLJob::deletePSFontFormJob({"Courier"}, false),
            kUEL + "@PJL\r\n@PJL PSDELETEFONT NAME=Courier\r\n" + kUEL},
        {*TMXPJLJob::deletePSFontFormJob({"Courier", "Times-Roman"}, false),
            kUEL + "@PJL\r\n@PJL PSMULTIDELETEFONT NAME=Courier\r\n" + kUEL + kUEL
                + "@PJL\r\n@PJL PSMULTIDELETEFONT NAME=Times-Roman\r\n" + kUEL
                + "@PJL FLASH MULTIJOBEND\r\n"},
        {*TMXPJLJob::deletePSFontFormJob({"Invoice", "Memo"}, true),
            kUEL + "@PJL\r\n@PJL PSMULTIDELETEFORM NAME=Invoice\r\n" + kUEL + kUEL
                + "@PJL\r\n@PJL PSMULTIDELETEFORM NAME=Memo\r\n" + kUEL + "@PJL FLASH MULTIJOBEND\r\n"},
        {*TMXPJLJob::deletePSFontFormJob({}, true), ""},
        {TMXPJLJob::deleteFontMacroJob({7}, fontCommands),
            kUEL + "@PJL\r\n@PJL FSDELETEFONT = 7\r\n" + kUEL},
        {TMXPJLJob::deleteFontMacroJob({7, 8, 300}, fontCommands),
            kUEL + "@PJL\r\n@PJL FSMULTIDELETEFONT = 7\r\n" + kUEL + kUEL
                + "@PJL\r\n@PJL FSMULTIDELETEFONT = 8\r\n" + kUEL + kUEL
                + "@PJL\r\n@PJL FSMULTIDELETEFONT = 300\r\n@PJL FLASH MULTIJOBEND\r\n" + kUEL},
        {TMXPJLJob::deleteFontMacroJob({}, fontCommands), ""},
        {TMXPJLJob::printListJob("PCLMACRO"), kUEL + "@PJL\r\n@PJL TEST PRINT = PCLMACRO\r\n" + kUEL},
        {TMXPJLJob::resetStorageJob(), kUEL + "@PJL FLASH FORMAT\r\n" + kUEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.job, c.expected);
}

TEST(TMXPJLJob, NamesThatWouldBreakTheCommandLineAreRefusedWithTheirProblem)
{
    using Problem = TMXPJLJob::NameProblem;
    // Some names have several problems, and the table expects the one met first: the blank before
    // the equals sign in "two words SIZE=1", the line break before the blanks in the FLASH FORMAT
    // row. The character 0x85 counts as a control character although it lies outside ASCII.
    const struct
    {
        QString name;
        Problem problem;
    } cases[] = {
        {"Courier", Problem::None},
        {"Font.1_b-2", Problem::None},
        {"", Problem::Empty},
        {"two words SIZE=1 NAME=x.ps", Problem::Blank},
        {"Courier Bold", Problem::Blank},
        {"x=1", Problem::EqualsSign},
        {"Form\"x", Problem::Quote},
        {"it's", Problem::Quote},
        {"Font\r\n@PJL FLASH FORMAT", Problem::ControlCharacter},
        {"tab\tname", Problem::ControlCharacter},
        {QString("nul") + QChar(0), Problem::ControlCharacter},
        {QString("del") + QChar(0x7F), Problem::ControlCharacter},
        {QString("c1") + QChar(0x85), Problem::ControlCharacter},
        {QString::fromUtf8("Gothic-\u00e9"), Problem::NotASCII},
        {QString::fromUtf8("line\u2028break"), Problem::NotASCII},
        {"../etc/x", Problem::ParentFolder},
        {"a..b", Problem::ParentFolder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMXPJLJob::nameProblem(c.name), c.problem) << c.name.toStdString();
        // One bad name refuses the whole list, even after the good name in front of it; no
        // shortened job is built.
        EXPECT_EQ(TMXPJLJob::deletePSFontFormJob({"Courier", c.name}, false).has_value(),
            c.problem == Problem::None)
            << c.name.toStdString();
    }
}

TEST(TMXPJLJob, ReadinessIsTheEarliestMarkInsideTheAnswer)
{
    // 1 stands for GOOD, 2 for BUSY and 0 for neither. The reply must begin with the echo of the
    // status inquiry: the same mark after INFO ID does not count.
    const struct
    {
        QByteArray reply;
        int status;
    } cases[] = {
        {"@PJL INFO STATUS\r\nFMU=GOOD\r\n\f", 1},
        {"@PJL INFO STATUS\r\nFMU=BUSY\r\nFMU=GOOD\r\n", 2},
        {"@PJL INFO STATUS\r\nFMU=GOOD\r\nFMU=BUSY\r\n", 1},
        // A mark that ends with the answer still counts; one that is cut off does not.
        {"@PJL INFO STATUS\r\nFMU=GOOD", 1},
        {"@PJL INFO STATUS\r\nFMU=GOO", 0},
        {"@PJL INFO STATUS\r\nONLINE=TRUE\r\n", 0},
        {"@PJL INFO ID\r\nFMU=GOOD\r\n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMXPJLJob::readPJLStatus(c.reply), c.status) << c.reply.toStdString();
}

TEST(TMXPJLJob, StorageKindIsOneDigitAfterTheEcho)
{
    const QByteArray echo = "@PJL INQUIRE PSFILESYS\r\n";
    // The second argument is the highest kind the caller accepts, so 4 is read with a limit of 4
    // and becomes 0 with a limit of 3.
    EXPECT_EQ(TMXPJLJob::readTargetType(echo + "1\r\n", 4), 1);
    EXPECT_EQ(TMXPJLJob::readTargetType(echo + "2\r\n", 3), 2);
    EXPECT_EQ(TMXPJLJob::readTargetType(echo + "4\r\n", 4), 4);
    EXPECT_EQ(TMXPJLJob::readTargetType(echo + "4\r\n", 3), 0);
    EXPECT_EQ(TMXPJLJob::readTargetType(echo + "0\r\n", 4), 0);
    EXPECT_EQ(TMXPJLJob::readTargetType(echo, 4), 0);
    // One differing letter in the echo is enough to reject the reply, although a valid digit
    // follows.
    EXPECT_EQ(TMXPJLJob::readTargetType("@PJL INQUIRE PSFILESYX\r\n1\r\n", 4), 0);
}

TEST(TMXPJLJob, StorageSizesAreReadFromTheirFields)
{
    const QByteArray hdd = "@PJL INQUIRE PSHDDSIZE\r\n" + field("1024") + field("256") + "\f";
    const QByteArray dimm = "@PJL INQUIRE PSDIMMSIZE\r\n" + field("65536") + field("49152") + "\f";
    // 24 bytes of echo line, two fields of 16 and the form feed make 57; the DIMM line is one byte
    // longer. The cuts below are counted from these lengths.
    ASSERT_EQ(hdd.size(), 57);
    ASSERT_EQ(dimm.size(), 58);

    EXPECT_EQ(TMXPJLJob::readStorageInformation(hdd, 2),
        (QVariantMap {{"TotalMemory", "1024"}, {"AvailableMemory", "256"}, {"UsedMemory", "768"}}));
    EXPECT_EQ(TMXPJLJob::readStorageInformation(dimm, 1),
        (QVariantMap {{"TotalMemory", "65536"}, {"AvailableMemory", "49152"}, {"UsedMemory", "16384"}}));
    // Kind 2 expects the echo of PSHDDSIZE, so a reply about DIMM yields nothing.
    EXPECT_TRUE(TMXPJLJob::readStorageInformation(dimm, 2).isEmpty());
    // A disk of 3 TB: its sizes in kilobytes pass a 32-bit number.
    const QByteArray large = "@PJL INQUIRE PSHDDSIZE\r\n" + field("3221225472") + field("1073741824") + "\f";
    // 3221225472 - 1073741824 = 2147483648, one more than a signed 32-bit integer can hold.
    EXPECT_EQ(TMXPJLJob::readStorageInformation(large, 2).value("UsedMemory").toString(), "2147483648");
    // A short answer leaves the fields that did not come whole empty: the cut "     65536" is not 65.
    EXPECT_EQ(TMXPJLJob::readStorageInformation(dimm.left(45), 1), (QVariantMap {{"TotalMemory", "65536"}}));
    // 38 bytes are the echo line of 25 and 13 of the 16 characters of the first field, which then
    // ends in "65".
    EXPECT_TRUE(TMXPJLJob::readStorageInformation(dimm.left(38), 1).isEmpty());
    EXPECT_EQ(TMXPJLJob::readAvailableMemory(hdd, 2), 256);
    EXPECT_EQ(TMXPJLJob::readAvailableMemory(dimm, 1), 49152);
    // One byte short, the second field ends in "4915"; -1 is returned instead of this wrong
    // number.
    EXPECT_EQ(TMXPJLJob::readAvailableMemory(dimm.left(56), 1), -1);

    const QByteArray forms = "@PJL INQUIRE PSFRMINFO=DIMM\r\n" + field("3") + field("211") + "\f";
    const QByteArray fonts = "@PJL INQUIRE PSFNTINFO=HDD\r\n" + field("1") + field("  99x") + "\f";
    // The listing size is the second field, 211, and not the 3 in front of it.
    EXPECT_EQ(TMXPJLJob::readListingSize(forms, 1), 211);
    // The number ends at the first character that is no digit, so "99x" is read as 99.
    EXPECT_EQ(TMXPJLJob::readListingSize(fonts, 2), 99);
    // 44 bytes hold the echo line of 28 and the first field only, and a size that did not come is
    // 0.
    EXPECT_EQ(TMXPJLJob::readListingSize(fonts.left(44), 2), 0);
}

TEST(TMXPJLJob, MacroCountIsTheNumberOfIdentifiers)
{
    // Big-endian words: the enabled identifier 5, the count 3, then the identifiers 4, 5 and 256.
    const QByteArray reply = bytes({0x00, 0x05, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x01, 0x00});
    EXPECT_EQ(TMXPJLJob::macroInfoSize(reply.left(3)), 0);
    // The size is known once the 4 header bytes are there: 4 + 3 * 2 = 10. Before that it is 0.
    EXPECT_EQ(TMXPJLJob::macroInfoSize(reply.left(4)), 10);

    const auto macros = TMXPJLJob::readMacroInfo(reply);
    ASSERT_EQ(macros.size(), 3);
    EXPECT_EQ(macros[0]->macroID(), 4);
    EXPECT_FALSE(macros[0]->isEnabled());
    EXPECT_EQ(macros[1]->macroID(), 5);
    EXPECT_TRUE(macros[1]->isEnabled());
    EXPECT_EQ(macros[2]->macroID(), 256);
    // Identifiers that did not arrive are not made up.
    EXPECT_EQ(TMXPJLJob::readMacroInfo(reply.left(9)).size(), 2);
    // With an incomplete header the count cannot be read, so the list is empty.
    EXPECT_TRUE(TMXPJLJob::readMacroInfo(reply.left(3)).isEmpty());
}

TEST(TMXPJLJob, FontRecordsAreTwentySixBytes)
{
    // A two-byte count comes first. Each record then has 1 byte of index, 2 of identifier, 20 of
    // typeface and 3 of symbol set.
    QByteArray reply = bytes({0x00, 0x02});
    reply += bytes({0x01, 0x12, 0x34}) + QByteArray("Courier").leftJustified(20, '\0') + "10U";
    // This name fills its 20 bytes without a closing zero, so the reader must stop at the field's
    // width or it would run on into "8U".
    reply += bytes({0x02, 0x00, 0x07}) + QByteArray("CG Times Bold Italic") + "8U";
    // Pads the symbol set to 3 bytes. It has to be a char, as the string literal "\0" would append
    // nothing.
    reply += '\0';
    ASSERT_EQ(reply.size(), 54);
    EXPECT_EQ(TMXPJLJob::fontInfoSize(reply.left(1)), 0);
    // 2 + 2 * 26 = 54, while a single byte does not yet hold the count and gives 0.
    EXPECT_EQ(TMXPJLJob::fontInfoSize(reply), 54);

    const auto fonts = TMXPJLJob::readFontInfo(reply);
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_EQ(fonts[0]->index(), 1);
    EXPECT_EQ(fonts[0]->fontID(), 0x1234);
    EXPECT_EQ(fonts[0]->typeFace(), "Courier");
    EXPECT_EQ(fonts[0]->symbolSet(), "10U");
    EXPECT_EQ(fonts[1]->typeFace(), "CG Times Bold Italic");
    EXPECT_EQ(fonts[1]->symbolSet(), "8U");
    // With its last byte missing the second record is dropped whole, although only padding is
    // lost.
    EXPECT_EQ(TMXPJLJob::readFontInfo(reply.left(53)).size(), 1);
}
