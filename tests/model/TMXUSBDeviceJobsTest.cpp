/*
 * Checks the jobs sent to a USB printer through a fake backend: the exact bytes written to it and
 * the values made from its replies. Replies are queued before the call that reads them and are
 * used up in order. Received bytes add up over a test, so the comparison at its end covers all its
 * jobs in sequence. The code's long waits run on a scaled clock, and tests read their length from
 * it.
 */
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/_BookRequestData.h"

#include "model/TMXModelNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitScaledClock.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

constexpr int kVendor = 0x0b7a;
constexpr int kProduct = 0x4013;
// The PJL exit sequence. The hex escape stops at the percent sign, which is not a hex digit.
const std::string kUEL = "\x1B%-12345X";

// Puts the exit sequence on both sides of the commands; a bare string in an expectation is
// therefore data sent without that frame.
std::string job(const std::string& commands)
{
    return kUEL + commands + kUEL;
}

FakeUSBPrinter::Bytes bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string text(const FakeUSBPrinter::Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Right-aligns a number in 16 characters: "256" gets 13 spaces in front. The value must not be
// longer than 16, or the unsigned subtraction wraps round.
std::string field(const std::string& value)
{
    return std::string(16 - value.size(), ' ') + value;
}

// The device's answers, exactly as long as the USB side reads them.
std::string fileSystemReply(char kind)
{
    // Has no form feed at its end, unlike the other answers: whatever follows in the same reply
    // belongs to the next query.
    return std::string("@PJL INQUIRE PSFILESYS\r\n") + kind + "\r";
}

class USBJobsTest : public testing::Test
{
protected:
    int status() { return TMXUSBIOManager::getPJLStatusForVID(kVendor, kProduct); }
    void answer(const std::string& reply) { m_printer->queueBulkReply(bytes(reply)); }
    std::string sent() const { return text(m_printer->bulkReceived()); }

    // The scope below refers to this clock, so the clock has to be declared first and is destroyed
    // last.
    WaitScaledClock m_clock {1000};
    ScopedClock m_scoped {m_clock};
    FakeUSBBackend m_backend;
    std::shared_ptr<FakeUSBPrinter> m_printer = m_backend.attach(kVendor, kProduct, "SER-PJL");
};

} // namespace

// The storage query first asks for the kind of file system and then for the sizes, and one queued
// reply serves both. Used memory is calculated: 1024 - 256 = 768.
TEST_F(USBJobsTest, QueriesGoOutAsTheNetworkJobsAndTheirAnswersAreReadAlike)
{
    answer("@PJL INFO STATUS\r\nCODE=10001\r\nFMU=GOOD\r\n\f");
    EXPECT_EQ(status(), 1);
    answer(fileSystemReply('2') + "@PJL INQUIRE PSHDDSIZE\r\n" + field("1024") + field("256") + "\f");
    EXPECT_EQ(TMXUSBIOManager::getStorageInformationForVID(kVendor, kProduct),
        (QVariantMap {{"TotalMemory", "1024"}, {"AvailableMemory", "256"}, {"UsedMemory", "768"}}));

    // Forms take one step more: an answer with their number and the length of the listing, then
    // the listing itself. The length is taken from this string so that the two agree.
    const std::string listing
        = "@PJL FSPSDIRLIST NAME=\"1:/RESOURCE/forms\"\r\nInvoice TYPE=FILE SIZE=9\r\n\f";
    answer(fileSystemReply('1') + "@PJL INQUIRE PSFRMINFO=DIMM\r\n" + field("1")
        + field(std::to_string(listing.size())) + "\f" + listing);
    EXPECT_EQ(TMXUSBIOManager::getPSFormInfoForVID(kVendor, kProduct), QStringList {"Invoice"});

    const std::string fileSystem = job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n");
    EXPECT_EQ(sent(),
        job("@PJL INFO STATUS\r\n") + fileSystem + job("@PJL\r\n@PJL INQUIRE PSHDDSIZE\r\n") + fileSystem
            + job("@PJL\r\n@PJL INQUIRE PSFRMINFO=DIMM\r\n")
            + job("@PJL\r\n@PJL FSPSDIRLIST NAME=\"1:/RESOURCE/forms\"\r\n"));
    EXPECT_EQ(m_backend.openHandles(), 0);
}

// The answer 4 is read as type 0. Kind 3 ends the memory query with -1 before a size is asked for,
// so just two file-system jobs were sent.
TEST_F(USBJobsTest, StorageKindsGoUpToThree)
{
    answer(fileSystemReply('4'));
    EXPECT_EQ(TMXUSBIOManager::getTargetTypeForVID(kVendor, kProduct), 0);
    answer(fileSystemReply('3'));
    EXPECT_EQ(TMXUSBIOManager::getAvailableMemoryForVID(kVendor, kProduct), -1);

    EXPECT_EQ(sent(), job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n") + job("@PJL\r\n@PJL INQUIRE PSFILESYS\r\n"));
}

TEST_F(USBJobsTest, MacroAndFontListsAreCompletedByASecondRead)
{
    // The first two bytes name the enabled macro, 7, and the next two the count, 0x0800 = 2048.
    // With two bytes per macro the answer is 4 + 4096 = 4100 bytes long.
    std::string macros = {0x00, 0x07, 0x08, 0x00};
    for (int id = 0; id < 2048; ++id)
        macros += {char(id >> 8), char(id & 0xFF)};
    answer(macros);
    const auto read = TMXUSBIOManager::getMacroInfoForVID(kVendor, kProduct);
    ASSERT_EQ(read.size(), 2048);
    EXPECT_TRUE(read[7]->isEnabled());

    // One font: count 1, then ID 0x002A = 42, a name padded with zeros to 20 bytes and a symbol
    // set of three characters. The explicit length 20 keeps the zeros in the string.
    answer(
        std::string {0x00, 0x01, 0x05, 0x00, 0x2A} + std::string("Letter Gothic\0\0\0\0\0\0\0", 20) + "19U");
    const auto fonts = TMXUSBIOManager::getFontInfoForVID(kVendor, kProduct);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0]->fontID(), 42);
    EXPECT_EQ(fonts[0]->typeFace(), "Letter Gothic");
    EXPECT_EQ(fonts[0]->symbolSet(), "19U");
}

// The wait belongs to the call whether or not a job went out: with a product that is not attached
// the result is false, yet 30 seconds still pass.
TEST_F(USBJobsTest, AFontOrMacroDeletionWaitsHalfAMinuteEvenWhenNothingWasWritten)
{
    const QVariantMap commands {{"Single", "@PJL\r\n@PJL FSDELETEFONT"}};
    auto start = m_clock.now();
    // The ID is appended to the "Single" command, which gives "FSDELETEFONT = 5" and a line end.
    EXPECT_TRUE(TMXUSBIOManager::deleteFontMacro({5}, kVendor, kProduct, commands));
    EXPECT_GE(m_clock.now() - start, 30s);
    EXPECT_EQ(sent(), job("@PJL\r\n@PJL FSDELETEFONT = 5\r\n"));

    start = m_clock.now();
    EXPECT_FALSE(TMXUSBIOManager::deleteFontMacro({5}, kVendor, kProduct + 1, commands));
    EXPECT_GE(m_clock.now() - start, 30s);
}

// The forms go out as one job each, followed by a single end command without exit sequences. A
// name with a line break is refused and leaves no trace in the sent data, since its second line
// would be a command of its own.
TEST_F(USBJobsTest, OtherJobsAreWrittenAsTheyStand)
{
    EXPECT_TRUE(TMXUSBIOManager::deletePSFontForm({}, {"Invoice", "Memo"}, kVendor, kProduct));
    EXPECT_FALSE(TMXUSBIOManager::deletePSFontForm({"x\r\n@PJL FLASH FORMAT"}, {}, kVendor, kProduct));
    EXPECT_TRUE(TMXUSBIOManager::setEnableMacro(true, kVendor, kProduct, 9));
    TMXUSBIOManager::printListForVID(kVendor, kProduct, "PCLFSFONT");
    TMXUSBIOManager::resetStorageInformationForVID(kVendor, kProduct);

    EXPECT_EQ(sent(),
        job("@PJL\r\n@PJL PSMULTIDELETEFORM NAME=Invoice\r\n")
            + job("@PJL\r\n@PJL PSMULTIDELETEFORM NAME=Memo\r\n") + "@PJL FLASH MULTIJOBEND\r\n"
            + job("@PJL\r\n@PJL FSMACROID = 9\r\n") + job("@PJL\r\n@PJL TEST PRINT = PCLFSFONT\r\n")
            + job("@PJL FLASH FORMAT\r\n"));
}

TEST_F(USBJobsTest, DownloadGoesInChunksOf4096)
{
    TempFolder folder("nexolt-usb-download");
    const QString path = QString::fromStdString((folder.path() / "macro.bin").string());
    const QByteArray content(5000, 'm');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    // Flushes the content to disk before the download reads it by path.
    file.close();
    std::vector<int> percentages;
    NotificationCenter::defaultCenter().addObserver(this, TMX::kBytesWrittenNotification, nullptr,
        [&](const Notification<void>& notice) {
            percentages.push_back(notice.userInfo[TMX::kPercentageKey].toInt());
        });
    const auto start = m_clock.now();

    EXPECT_TRUE(TMXUSBIOManager::writeToDevice(kVendor, kProduct, path, "HEADER"));

    // The observer holds a reference to the local vector, so it has to be removed before the
    // vector goes.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_GE(m_clock.now() - start, 40s);
    // The chunks are 4096 and 904 bytes: 4096 * 100 / 5000 is cut to 81, the second chunk reaches
    // 100, and one more 100 follows.
    EXPECT_EQ(percentages, (std::vector<int> {81, 100, 100}));
    EXPECT_EQ(sent(), "HEADER" + content.toStdString() + kUEL);
    EXPECT_FALSE(TMXUSBIOManager::writeToDevice(-1, -1, path, "HEADER"));
}

// The last four of the 16 header bytes hold the length, high byte first. 0x0FFF = 4095 is refused,
// while 0x1000 = 4096 is accepted and the data behind it is returned.
TEST_F(USBJobsTest, AddressBookOfAtLeast4096BytesRoundTrips)
{
    _BookRequestData book;
    book.getData.hostToPrinter = {"GET-BOOK", 8, {}};
    book.getData.printerToHost.length = 16;
    book.setData.hostToPrinter = {"SET-BOOK", 8, {}};
    book.setData.printerToHost.length = 16;
    const std::string header = std::string(12, 'h');
    const std::string data(4096, 'd');

    answer(header + std::string("\0\0\x0F\xFF", 4));
    EXPECT_TRUE(TMXUSBIOManager::getDirectoryData(kVendor, kProduct, book).isNull());
    answer(header + std::string("\0\0\x10\0", 4) + data);
    EXPECT_EQ(TMXUSBIOManager::getDirectoryData(kVendor, kProduct, book).toStdString(), data);

    // A write is answered by 16 bytes and four more for the result: zeros mean success, a 1
    // failure.
    answer(std::string(16, 'r') + std::string(4, '\0'));
    const auto start = m_clock.now();
    EXPECT_TRUE(TMXUSBIOManager::setDirectoryData(kVendor, kProduct, book, QByteArray(4096, 'n')));
    EXPECT_GE(m_clock.now() - start, 2s);
    answer(std::string(16, 'r') + std::string("\0\0\0\x01", 4));
    EXPECT_FALSE(TMXUSBIOManager::setDirectoryData(kVendor, kProduct, book, QByteArray(4096, 'n')));

    const std::string write = "SET-BOOK" + std::string(4096, 'n');
    // The refused read also sent its request, because the length is known only from the answer.
    EXPECT_EQ(sent(), "GET-BOOKGET-BOOK" + write + write);
}

// The calls have different results for "no printer": 0, -1, an empty list, no value, false or
// null. The attached printer must see none of these requests, although one pair shares its vendor.
TEST_F(USBJobsTest, APrinterThatIsNotAttachedIsSentNothing)
{
    _BookRequestData book;
    book.getData.printerToHost.length = 16;
    for (const auto& [vendor, product] : {std::pair {-1, -1}, std::pair {kVendor, kProduct + 1}}) {
        EXPECT_EQ(TMXUSBIOManager::getPJLStatusForVID(vendor, product), 0);
        EXPECT_EQ(TMXUSBIOManager::getAvailableMemoryForVID(vendor, product), -1);
        EXPECT_TRUE(TMXUSBIOManager::getMacroInfoForVID(vendor, product).isEmpty());
        EXPECT_EQ(TMXUSBIOManager::getPSFontInfoForVID(vendor, product), std::nullopt);
        EXPECT_FALSE(TMXUSBIOManager::setEnableMacro(false, vendor, product, 1));
        EXPECT_TRUE(TMXUSBIOManager::getDirectoryData(vendor, product, book).isNull());
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(m_backend.openHandles(), 0);
}
