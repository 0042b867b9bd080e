/*
 * Runs the PJL operations of TMXSNMPDeviceInfo over real connections to a simulated printer and
 * compares both the parsed results and the exact bytes sent. The device records one entry per
 * connection, so the expected lists also fix how many connections an operation opens and in which
 * order. Tests that involve long waits install a clock of their own and measure the time on it.
 * The last test uses an address without a device and pins the failure value of each operation it
 * calls.
 */
#include "model/TMXConstants.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/_BookRequestData.h"

#include "model/TMXModelNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using KorvaneFramework::Common::ISClock;

namespace {

// The universal exit sequence of PJL. The hex escape ends at the percent sign, which is no hex
// digit.
const std::string kUEL = "\x1B%-12345X";

// Commands as the device should record them, with an exit sequence on both sides.
std::string job(const std::string& commands)
{
    return kUEL + commands + kUEL;
}

// GoogleTest builds a new fixture for each test, so the device starts with its default settings
// and an empty record, and connection counts start at zero.
class NetworkJobsTest : public testing::Test
{
protected:
    QString address() const { return QString::fromStdString(m_device.address()); }
    // The jobs, once `count` connections have ended.
    std::vector<std::string> jobs(size_t count) const
    {
        // The device works on threads of its own, so its record may lag behind the call that was
        // just made. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        EXPECT_TRUE(m_device.waitForPjlJobs(count));
        return m_device.pjlJobs();
    }

    SimulatedDevice m_device {KorvaneDeviceProfile::mono()};
};

// Records the percentages of "BytesWritten" while it lives.
class ProgressRecorder
{
public:
    ProgressRecorder()
    {
        // The callback keeps a pointer to this object, which therefore must not move while it is
        // registered.
        NotificationCenter::defaultCenter().addObserver(
            this, TMX::kBytesWrittenNotification, nullptr, [this](const Notification<void>& notice) {
                percentages.push_back(notice.userInfo[TMX::kPercentageKey].toInt());
            });
    }
    // Without the removal a later notification would write into a destroyed vector.
    ~ProgressRecorder() { NotificationCenter::defaultCenter().removeObserver(this); }

    std::vector<int> percentages;
};

} // namespace

TEST_F(NetworkJobsTest, ReadinessAndStorageAreAskedEachOnAConnectionOfItsOwn)
{
    // Two FMU marks are sent; the earlier one, BUSY, decides, hence the status 2 below.
    m_device.pjl().setStatusLines({"CODE=10023", "FMU=BUSY", "FMU=GOOD"});
    m_device.pjl().setStorageKind('2');
    m_device.pjl().setMemory(1024, 256);

    EXPECT_EQ(TMXSNMPDeviceInfo::getPJLStatus(address()), 2);
    EXPECT_EQ(TMXSNMPDeviceInfo::getTargetType(address()), 2);
    EXPECT_EQ(TMXSNMPDeviceInfo::getAvailableMemory(address()), 256);
    EXPECT_EQ(TMXSNMPDeviceInfo::getStorageInformation(address()),
        (QVariantMap {{"TotalMemory", "1024"}, {"AvailableMemory", "256"}, {"UsedMemory", "768"}}));

    const std::string fileSystem = job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n");
    const std::string size = job("@PJL\r\n@PJL INQUIRE PSHDDSIZE\r\n");
    // Six connections for four calls: the status and the kind take one each, while the memory and
    // the storage information each ask for the kind again before the size. The kind is thus not
    // remembered between calls.
    EXPECT_EQ(jobs(6),
        (std::vector<std::string> {
            job("@PJL INFO STATUS\r\n"), fileSystem, fileSystem, size, fileSystem, size}));
}

TEST_F(NetworkJobsTest, StorageOfAKindWithoutInquiriesIsNotAskedFurther)
{
    m_device.pjl().setStorageKind('3');

    // The kind itself is still reported; only what depends on a size inquiry fails.
    EXPECT_EQ(TMXSNMPDeviceInfo::getTargetType(address()), 3);
    EXPECT_EQ(TMXSNMPDeviceInfo::getAvailableMemory(address()), -1);
    EXPECT_TRUE(TMXSNMPDeviceInfo::getStorageInformation(address()).isEmpty());

    const std::string fileSystem = job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n");
    EXPECT_EQ(jobs(3), (std::vector<std::string> {fileSystem, fileSystem, fileSystem}));
}

TEST_F(NetworkJobsTest, PostScriptNamesComeFromTheListingOfTheStoragesResourceFolder)
{
    m_device.pjl().setPSForms({"Invoice", "Memo"});
    m_device.pjl().setPSFonts({"Courier"});

    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFormInfo(address()), (QStringList {"Invoice", "Memo"}));
    m_device.pjl().setStorageKind('2');
    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFontFormInfo(address()),
        (QVariantMap {{"Font", QStringList {"Courier"}}, {"Form", QStringList {"Invoice", "Memo"}}}));
    m_device.pjl().setPSForms({});
    // An empty folder gives an empty list, which differs from the missing value that a storage
    // kind without listings gives below.
    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFormInfo(address()), QStringList());
    m_device.pjl().setStorageKind('4');
    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFontInfo(address()), std::nullopt);
    // The combined call answers the same unsupported kind with an empty map, not with a missing
    // value.
    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFontFormInfo(address()), QVariantMap());

    const std::string fileSystem = job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n");
    const std::vector<std::string> sent = jobs(13);
    // The indexing below needs all the entries, so the test stops here if some are absent.
    ASSERT_EQ(sent.size(), 13u);
    // The size inquiry and the listing are two jobs on one connection, so two exit sequences meet
    // in the middle. DIMM goes with volume 1: and HDD with volume 0:.
    EXPECT_EQ(sent[1],
        job("@PJL\r\n@PJL INQUIRE PSFRMINFO=DIMM\r\n")
            + job("@PJL\r\n@PJL FSPSDIRLIST NAME=\"1:/RESOURCE/forms\"\r\n"));
    EXPECT_EQ(sent[2], ""); // the reachability check
    // The combined call begins at sent[2] with a connection that carries no bytes, and its font
    // listing comes at sent[4].
    EXPECT_EQ(sent[4],
        job("@PJL\r\n@PJL INQUIRE PSFNTINFO=HDD\r\n")
            + job("@PJL\r\n@PJL FSPSDIRLIST NAME=\"0:/RESOURCE/fonts\"\r\n"));
    // With the unsupported kind nothing follows the inquiry, so it is the last thing sent.
    EXPECT_EQ(sent.back(), fileSystem);
}

TEST_F(NetworkJobsTest, MacroAndFontListsAreReadWholeBeyondTheFirstRead)
{
    std::vector<uint16_t> ids;
    // A macro reply has 4 bytes of header and 2 per identifier, here 6004 bytes. The 200 fonts
    // below take 2 + 200 * 26 = 5202. Neither list should be cut at the end of the first read.
    for (uint16_t id = 1; id <= 3000; ++id)
        ids.push_back(id);
    m_device.pjl().setMacros(17, ids);
    std::vector<PjlResponder::PclFont> fonts;
    for (int i = 0; i < 200; ++i)
        fonts.push_back({uint8_t(i), uint16_t(1000 + i), "Typeface " + std::to_string(i), "10U"});
    m_device.pjl().setPclFonts(fonts);

    const auto macros = TMXSNMPDeviceInfo::getMacroInfo(address());
    ASSERT_EQ(macros.size(), 3000);
    EXPECT_EQ(macros.back()->macroID(), 3000);
    // Identifiers start at 1, so 17 stands at index 16. The count below shows that no other macro
    // is marked as enabled.
    EXPECT_TRUE(macros[16]->isEnabled());
    EXPECT_EQ(std::count_if(macros.begin(), macros.end(), [](const auto& m) { return m->isEnabled(); }), 1);

    const auto read = TMXSNMPDeviceInfo::getFontInfo(address());
    ASSERT_EQ(read.size(), 200);
    EXPECT_EQ(read[199]->index(), 199);
    EXPECT_EQ(read[199]->fontID(), 1199);
    EXPECT_EQ(read[199]->typeFace(), "Typeface 199");
    EXPECT_EQ(read[199]->symbolSet(), "10U");

    m_device.pjl().setMacros(0, {});
    m_device.pjl().setPclFonts({});
    EXPECT_TRUE(TMXSNMPDeviceInfo::getMacroInfo(address()).isEmpty());
    EXPECT_TRUE(TMXSNMPDeviceInfo::getFontInfo(address()).isEmpty());
}

TEST_F(NetworkJobsTest, DeletionsSendOneJobPerListOnOneConnection)
{
    // Two fonts use the multiple form of the command and its end line, one form uses the single
    // command. Both jobs share a connection.
    EXPECT_TRUE(TMXSNMPDeviceInfo::deletePSFontForm({"Courier", "Helvetica"}, {"Invoice"}, address()));
    // With nothing to delete the call still succeeds, and it still opens a connection, which is
    // the empty entry in the list below.
    EXPECT_TRUE(TMXSNMPDeviceInfo::deletePSFontForm({}, {}, address()));
    // Disabling sends 65535 in place of the identifier, so the 4 does not appear in the job.
    EXPECT_TRUE(TMXSNMPDeviceInfo::setEnableMacro(false, address(), 4));
    TMXSNMPDeviceInfo::printList(address(), "PSFSFONT");
    TMXSNMPDeviceInfo::resetStorageInformation(address());

    EXPECT_EQ(jobs(5),
        (std::vector<std::string> {job("@PJL\r\n@PJL PSMULTIDELETEFONT NAME=Courier\r\n")
                + job("@PJL\r\n@PJL PSMULTIDELETEFONT NAME=Helvetica\r\n") + "@PJL FLASH MULTIJOBEND\r\n"
                + job("@PJL\r\n@PJL PSDELETEFORM NAME=Invoice\r\n"),
            "", job("@PJL\r\n@PJL FSMACROID = 65535\r\n"), job("@PJL\r\n@PJL TEST PRINT = PSFSFONT\r\n"),
            job("@PJL FLASH FORMAT\r\n")}));
}

TEST_F(NetworkJobsTest, AnUnsafeNameRefusesTheDeletionBeforeAnythingIsSent)
{
    // The first name is acceptable, but the line break in the second would start a command of its
    // own. The names of both lists are checked before the connection is opened.
    EXPECT_FALSE(TMXSNMPDeviceInfo::deletePSFontForm({"Courier"}, {"Memo\r\n@PJL FLASH FORMAT"}, address()));
    EXPECT_FALSE(TMXSNMPDeviceInfo::deletePSFontForm({"\"x\""}, {}, address()));
    TMXSNMPDeviceInfo::printList(address(), "PCLMACRO");

    // The one entry belongs to printList, which shows that the refused calls opened no connection.
    EXPECT_EQ(jobs(1), std::vector<std::string> {job("@PJL\r\n@PJL TEST PRINT = PCLMACRO\r\n")});
}

TEST_F(NetworkJobsTest, FontAndMacroDeletionKeepsTheConnectionForHalfAMinute)
{
    // Declared before the ScopedClock that is given it, so it is destroyed after it.
    SkipClock clock;
    ScopedClock installed(clock);
    const QVariantMap commands {{"Single", "@PJL\r\n@PJL FSDELETEMACRO"},
        {"Multiple", "@PJL\r\n@PJL FSMULTIDELETEMACRO"}, {"End", "@PJL FLASH MULTIJOBEND\r\n"}};
    const auto start = clock.now();

    EXPECT_TRUE(TMXSNMPDeviceInfo::deleteFontMacro({3, 9}, address(), commands));

    EXPECT_GE(clock.now() - start, 30s);
    // The end line stands inside the last job, before its closing exit sequence. PostScript
    // deletion puts it after that sequence instead.
    EXPECT_EQ(jobs(1),
        std::vector<std::string> {kUEL + "@PJL\r\n@PJL FSMULTIDELETEMACRO = 3\r\n" + kUEL + kUEL
            + "@PJL\r\n@PJL FSMULTIDELETEMACRO = 9\r\n@PJL FLASH MULTIJOBEND\r\n" + kUEL});
}

TEST_F(NetworkJobsTest, DownloadGoesInChunksOf1460AndReportsItsProgress)
{
    SkipClock clock;
    ScopedClock installed(clock);
    TempFolder folder("nexolt-download");
    const QString path = QString::fromStdString((folder.path() / "font.bin").string());
    QByteArray content;
    // The factor 7 takes the bytes through all 256 values, including zero and escape, so treating
    // the content as text would damage it. The pattern repeats every 256 bytes, which does not
    // divide 1460, so swapped chunks show too.
    for (int i = 0; i < 3000; ++i)
        content.append(char(i * 7));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    const QByteArray header = QByteArray::fromStdString(kUEL) + "@PJL\r\n@PJL PSDOWNLOADFONT NAME=x\r\n";
    ProgressRecorder progress;
    const auto start = clock.now();

    EXPECT_TRUE(TMXSNMPDeviceInfo::writeToDevice(address(), path, header));

    EXPECT_GE(clock.now() - start, 40s);
    // After the chunks 1460, 2920 and 3000 of 3000 bytes are sent: 48.67 and 97.33 are cut down to
    // 48 and 97, then comes 100. The second 100 is the final report. The header is not counted.
    EXPECT_EQ(progress.percentages, (std::vector<int> {48, 97, 100, 100}));
    // The header brings its own opening exit sequence; writeToDevice adds the closing one after
    // the content.
    EXPECT_EQ(jobs(1), std::vector<std::string> {(header + content).toStdString() + kUEL});

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    progress.percentages.clear();
    EXPECT_TRUE(TMXSNMPDeviceInfo::writeToDevice(address(), path, header));
    // An empty file has no chunks to report, so only the final 100 remains, and no percentage of
    // zero bytes is taken.
    EXPECT_EQ(progress.percentages, std::vector<int> {100});
    EXPECT_EQ(jobs(2).back(), header.toStdString() + kUEL);

    EXPECT_FALSE(TMXSNMPDeviceInfo::writeToDevice(address(), path + ".missing", header));
}

TEST_F(NetworkJobsTest, AQuietDeviceIsNotWaitedForLongerThanTheReadTimeOut)
{
    ScaledClock clock(50);
    ScopedClock installed(clock);
    m_device.pjl().setSilent(true);
    const auto start = clock.now();

    EXPECT_EQ(TMXSNMPDeviceInfo::getPJLStatus(address()), 0);
    // Nothing arrives that could end the read early, so the full reply budget passes before the
    // call gives up with 0.
    EXPECT_GE(clock.now() - start, std::chrono::milliseconds(TMX::kPJLReplyBudgetMs));
    EXPECT_EQ(jobs(1), std::vector<std::string> {job("@PJL INFO STATUS\r\n")});
}

TEST_F(NetworkJobsTest, AnswersAreTakenAsFarAsTheyCame)
{
    const std::string hddSize = "@PJL INQUIRE PSHDDSIZE";
    // Two right-aligned fields of 16 characters: 12 blanks and 4 digits, then 13 blanks and 3
    // digits. With the 24 characters of the echo line this makes 56.
    const std::string sizes
        = hddSize + "\r\n" + std::string(12, ' ') + "1024" + std::string(13, ' ') + "256";
    m_device.pjl().setStorageKind('2');

    // Short of its closing form feed, the answer is read until its budget is spent, then taken.
    {
        ScaledClock fast(10);
        ScopedClock installed(fast);
        m_device.pjl().setAnswer(hddSize, sizes);
        EXPECT_EQ(TMXSNMPDeviceInfo::getStorageInformation(address()),
            (QVariantMap {{"TotalMemory", "1024"}, {"AvailableMemory", "256"}, {"UsedMemory", "768"}}));
    }

    // The rest is bounded by waits on the device, which answers from threads of its own: on the system
    // clock, a bound that a wait for the budget would reach leaves the device seconds to answer in.
    ISClock& clock = ISClock::instance();
    // An answer that ends early ends there: the fields that did not come are empty.
    m_device.pjl().setAnswer(hddSize, sizes.substr(0, 40) + "\f");
    auto start = clock.now();
    // The cut at 40 keeps the echo line of 24 characters and exactly the first field. UsedMemory
    // needs both numbers, so it is absent as well.
    EXPECT_EQ(TMXSNMPDeviceInfo::getStorageInformation(address()), (QVariantMap {{"TotalMemory", "1024"}}));
    EXPECT_EQ(TMXSNMPDeviceInfo::getAvailableMemory(address()), -1);
    // The form feed ends each read at once, so both calls together stay below the budget of a
    // single reply.
    EXPECT_LT(clock.now() - start, std::chrono::milliseconds(TMX::kPJLReplyBudgetMs));

    // A number cut short is no number.
    m_device.pjl().setAnswer(hddSize, sizes.substr(0, 38) + "\f");
    // Two characters short, the first field ends in "10", which must not be taken for the total.
    EXPECT_TRUE(TMXSNMPDeviceInfo::getStorageInformation(address()).isEmpty());

    // An answer spread over many pieces is joined.
    m_device.pjl().setAnswer(hddSize, std::nullopt);
    m_device.setFault(9100, DeviceFault::drip(std::chrono::milliseconds(20)));
    start = clock.now();
    EXPECT_EQ(TMXSNMPDeviceInfo::getTargetType(address()), 2);
    EXPECT_EQ(TMXSNMPDeviceInfo::getAvailableMemory(address()), 49152);
    // Three replies are read, one for the kind and two for the memory. Staying below three budgets
    // shows that the reads do not all run until their time is up.
    EXPECT_LT(clock.now() - start, std::chrono::milliseconds(3 * TMX::kPJLReplyBudgetMs));
}

TEST(NetworkJobs, NoDeviceAnswersEveryOperationWithItsFailure)
{
    const LoopbackAddress lease = LoopbackAddress::leaseIPv4();
    const QString nobody = QString::fromStdString(lease.text());
    _BookRequestData book;
    book.getData.printerToHost.length = 16;
    book.setData.printerToHost.length = 16;

    EXPECT_EQ(TMXSNMPDeviceInfo::getPJLStatus(nobody), 0);
    EXPECT_EQ(TMXSNMPDeviceInfo::getTargetType(nobody), 0);
    EXPECT_EQ(TMXSNMPDeviceInfo::getAvailableMemory(nobody), -1);
    EXPECT_TRUE(TMXSNMPDeviceInfo::getStorageInformation(nobody).isEmpty());
    // No value means that the device was not reached; a reachable device with an unsupported
    // storage kind gives an empty map.
    EXPECT_EQ(TMXSNMPDeviceInfo::getPSFontFormInfo(nobody), std::nullopt);
    // An empty list is also what a device without macros gives, so a caller cannot tell the two
    // apart from this result.
    EXPECT_TRUE(TMXSNMPDeviceInfo::getMacroInfo(nobody).isEmpty());
    EXPECT_TRUE(TMXSNMPDeviceInfo::getFontInfo(nobody).isEmpty());
    EXPECT_FALSE(TMXSNMPDeviceInfo::setEnableMacro(true, nobody, 1));
    EXPECT_FALSE(TMXSNMPDeviceInfo::deletePSFontForm({"Courier"}, {}, nobody));
    EXPECT_FALSE(TMXSNMPDeviceInfo::deleteFontMacro({1}, nobody, {}));
    // The path can be opened, so the failure comes from the connection and not from a missing
    // file.
    EXPECT_FALSE(TMXSNMPDeviceInfo::writeToDevice(nobody, "/dev/null", "header"));
    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(nobody, book).isNull());
    EXPECT_FALSE(TMXSNMPDeviceInfo::setDirectoryData(nobody, book, QByteArray(4096, 'x')));
}
