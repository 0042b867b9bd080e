// Every device operation against a device that misbehaves in each way the harness knows, over the network
// and over USB: each ends with its failure, or with its result when the device is only slow, within the
// budget that the code states for it, and nothing that the device did not confirm is reported as done.
#include "model/HTTPUpload.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXDownloader.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/_BookRequestData.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SNet.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceDocuments.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WaitScaledClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
using KorvaneFramework::Common::ISClock;
using std::chrono::milliseconds;

namespace {

enum class Outcome { Result, Failure, Other };

const char* name(Outcome outcome)
{
    return outcome == Outcome::Result ? "its result"
        : outcome == Outcome::Failure ? "its failure"
                                      : "another";
}

template <typename T> Outcome outcome(const T& value, const T& result, const T& failure)
{
    return value == result ? Outcome::Result : value == failure ? Outcome::Failure : Outcome::Other;
}

// One operation: what it costs at most, and what it gave.
struct Operation
{
    std::string name;
    // The device port whose fault it meets (80, 9100, 9403).
    uint16_t port;
    uint32_t budgetMs;
    std::function<Outcome()> run;
};

// Each cell runs on a clock that speeds up only the waiting of this thread, where the operations run: a
// busy machine lengthens an operation by its real delays, not by the speed-up times them, so a cell's time
// tells its budget apart from a longer one however fast the machine is. In the cells a device fails, a
// budget takes this much real time.
constexpr double kBudgetRealMs = 400;
// A slow device answers a quarter into the budget, from threads of its own whose delays the clock does
// speed up: the cells it answers in leave it this much real time to do so.
constexpr double kSlowMarginRealMs = 3000;

double failingSpeedUp(uint32_t budgetMs)
{
    return std::max(10.0, budgetMs / kBudgetRealMs);
}

double slowSpeedUp(uint32_t budgetMs)
{
    return std::max(1.0, budgetMs * 0.75 / kSlowMarginRealMs);
}

// Clocks live as long as the test: a service thread of an earlier cell may still read the one it knew.
std::deque<WaitScaledClock>& clocks()
{
    static std::deque<WaitScaledClock> kept;
    return kept;
}

// Runs the operation on a clock of the speed-up and checks when and how it ended. An operation may pass its
// budget by a quarter of it: what its waits lose to their rounding to whole real milliseconds, and the
// real time of its work.
void expectCell(const Operation& operation, const std::string& fault, Outcome expected, double speedUp)
{
    SCOPED_TRACE(operation.name + ", " + fault);
    WaitScaledClock& clock = clocks().emplace_back(speedUp);
    ScopedClock installed(clock);
    const milliseconds start = clock.now();
    const Outcome got = operation.run();
    const milliseconds took = clock.now() - start;
    EXPECT_EQ(got, expected) << "gave " << name(got) << ", not " << name(expected);
    EXPECT_LE(took.count(), operation.budgetMs * 5 / 4)
        << "took " << took.count() << " ms of a budget of " << operation.budgetMs << " ms";
}

const std::vector<DeviceFault>& failingFaults(uint32_t budgetMs)
{
    // A drip lets no answer of more than a few bytes through within the budget.
    static std::map<uint32_t, std::vector<DeviceFault>> faults;
    auto& list = faults[budgetMs];
    if (list.empty())
        list = {DeviceFault::silent(), DeviceFault::garbage(), DeviceFault::midReplyClose(),
            DeviceFault::drip(milliseconds(budgetMs / 4))};
    return list;
}

DeviceFault slowFault(uint32_t budgetMs)
{
    return DeviceFault::slow(milliseconds(budgetMs / 4));
}

std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xFF);
    return bytes;
}

_RawBinaryData block(const std::string& bytes)
{
    return {QByteArray::fromStdString(bytes), uint32_t(bytes.size()), {}};
}

// The exchange records as the device describes its book: its reply headers begin with its mark.
_BookRequestData bookData()
{
    _RawBinaryData reply;
    reply.length = AddressBookStore::kReplyHeaderSize;
    reply.dataPtr = QByteArray(AddressBookStore::kReplyMark).leftJustified(int(reply.length), '\0');
    reply.described = QByteArray(int(strlen(AddressBookStore::kReplyMark)), '\1');
    _BookRequestData book;
    book.getData.hostToPrinter = block(AddressBookStore::readRequest());
    book.getData.printerToHost = reply;
    book.setData.hostToPrinter = block(AddressBookStore::writeRequest());
    book.setData.printerToHost = reply;
    return book;
}

constexpr uint32_t kReply = TMX::kPJLReplyBudgetMs;
const uint32_t kBookRead = TMX::kBookDefaultTimeoutMs * TMX::kBookReadReads;

uint32_t bookWrite(milliseconds settle, milliseconds result)
{
    return uint32_t((settle + result).count()) + TMX::kBookDefaultTimeoutMs * TMX::kBookWriteHeaderReads
        + TMX::kBookResultBudgetMs;
}

const QVariantMap kStorage {{"TotalMemory", "65536"}, {"AvailableMemory", "49152"}, {"UsedMemory", "16384"}};

class NetworkFaultTable : public testing::Test
{
protected:
    NetworkFaultTable()
    {
        m_device.pjl().setPSFonts({"Courier"});
        m_device.pjl().setPclFonts({{1, 10, "Univers", "10U"}, {2, 11, "Garamond", "8U"}});
        m_device.pjl().setMacros(3, {3, 4});
        m_device.addressBook().setBook(m_book);
        m_printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        m_printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        m_printer->printerInfo()->setIpAddressArray({address()});
    }

    QString address() const { return QString::fromStdString(m_device.address()); }

    std::vector<Operation> tcpOperations()
    {
        const QString at = address();
        const std::string book = m_book;
        const QByteArray document
            = QByteArray::fromStdString(KorvaneDeviceDocuments::statusDocument("KC-2860 MFP", "KCMY"));
        const std::shared_ptr<TMXPrinter> printer = m_printer;
        return {
            {"PJL status", 9100, kReply,
                [at] { return outcome(TMXSNMPDeviceInfo::getPJLStatus(at), 1, 0); }},
            {"target type", 9100, kReply,
                [at] { return outcome(TMXSNMPDeviceInfo::getTargetType(at), 1, 0); }},
            {"storage", 9100, 2 * kReply,
                [at] {
                    return outcome(TMXSNMPDeviceInfo::getStorageInformation(at), kStorage, QVariantMap());
                }},
            {"PostScript font list", 9100, 3 * kReply,
                [at] {
                    return outcome(TMXSNMPDeviceInfo::getPSFontInfo(at),
                        std::optional(QStringList {"Courier"}), std::optional<QStringList>());
                }},
            {"PCL font list", 9100, TMX::kPJLListBudgetMs,
                [at] {
                    return outcome(TMXSNMPDeviceInfo::getFontInfo(at).size(), qsizetype(2), qsizetype(0));
                }},
            {"macro list", 9100, TMX::kPJLListBudgetMs,
                [at] {
                    return outcome(TMXSNMPDeviceInfo::getMacroInfo(at).size(), qsizetype(2), qsizetype(0));
                }},
            {"address-book read", 9403, kBookRead,
                [at, book] {
                    return outcome(TMXSNMPDeviceInfo::getDirectoryData(at, bookData()),
                        QByteArray::fromStdString(book), QByteArray());
                }},
            {"address-book write", 9403, bookWrite(TMX::kTCPBookSettlePause, TMX::kTCPBookResultPause),
                [at, book] {
                    return outcome(
                        TMXSNMPDeviceInfo::setDirectoryData(at, bookData(), QByteArray::fromStdString(book)),
                        true, false);
                }},
            {"settings upload", 80, uint32_t(milliseconds(HTTPUpload::kStallLimit).count()),
                [at, printer] {
                    HTTPUpload upload(TMXNetAddress::httpURL(at, TMX::kStoreTMXPath), printer);
                    upload.setDataToSend(QStringLiteral("<TMX/>"));
                    upload.startUpload();
                    return outcome(upload.nHttpState(), HTTPUpload::kComplete, HTTPUpload::kFailed);
                }},
            {"status document", 80,
                uint32_t(milliseconds(TMXDownloader::kPassLength).count() * TMXDownloader::kMaximumPasses),
                [at, document] {
                    return outcome(TMXDownloader::downloadURL(TMXNetAddress::httpURL(at, TMX::kGXXMLPath)),
                        document, QByteArray());
                }},
        };
    }

    std::string m_book = pattern(4096);
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
};

} // namespace

TEST_F(NetworkFaultTable, EveryTcpAndHttpOperationEndsWithinItsBudget)
{
    for (const Operation& operation : tcpOperations()) {
        for (const DeviceFault& fault : failingFaults(operation.budgetMs)) {
            m_device.setFault(operation.port, fault);
            expectCell(operation, fault.name(), Outcome::Failure, failingSpeedUp(operation.budgetMs));
        }
        m_device.setFault(operation.port, slowFault(operation.budgetMs));
        expectCell(operation, "slow", Outcome::Result, slowSpeedUp(operation.budgetMs));
        m_device.setFault(operation.port, DeviceFault::none());
    }
}

// net-snmp keeps its own time for its tries, so these cells run on the system clock, and an operation is
// given three times its budget: room for a busy machine, none for one that waits on a silent device for
// good.
TEST_F(NetworkFaultTable, SnmpOperationsOfASilentDeviceEndWithinTheirTries)
{
    std::vector<KorvaneFramework::NetSDK::SNetInterface> interfaces;
    KorvaneFramework::NetSDK::SNet::getLocalNetInterfaces(interfaces, AF_INET, false);
    // Unbound, then from each local address.
    const uint32_t exchanges = uint32_t(interfaces.size()) + 1;
    const uint32_t tries = KorvaneFramework::SNMPSDK::kRequestRetries + 1;
    const std::shared_ptr<TMXPrinter> printer = m_printer;
    const QString at = address();
    const int state = TMXSNMPDeviceInfo::getPrinterStatus(*printer);
    ASSERT_NE(state, 0);
    const struct
    {
        const char* name;
        uint32_t budgetMs;
        std::function<Outcome()> run;
    } operations[] = {
        {"status", TMXSNMPDeviceInfo::kBinaryTimeoutMs * tries * exchanges,
            [&] { return outcome(TMXSNMPDeviceInfo::getPrinterStatus(*printer), state, 0); }},
        // A walk of five columns, each ending at its first step.
        {"trays", 5 * TMXSNMPDeviceInfo::kWalkStepTimeoutMs * tries * exchanges,
            [&] {
                return outcome(TMXSNMPDeviceInfo::updatePaperInfo(at, *printer->printerInfo()).size(),
                    qsizetype(2), qsizetype(0));
            }},
    };
    // A silent agent is a stopped one: the requests it missed wait for it, so the slow cells go first.
    for (const bool silent : {false, true}) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + (silent ? ", silent" : ", slow"));
            m_device.setSnmpSilent(silent);
            m_device.setSnmpDelay(silent ? 0ms : 20ms);
            const milliseconds start = ISClock::instance().now();
            EXPECT_EQ(operation.run(), silent ? Outcome::Failure : Outcome::Result);
            EXPECT_LE((ISClock::instance().now() - start).count(), operation.budgetMs * 3);
        }
    }
    m_device.setSnmpDelay(0ms);
}

namespace {

constexpr int kVendor = 0x0b7a;
constexpr int kProduct = 0x4013;

FakeUSBPrinter::Bytes bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string field(const std::string& value)
{
    return std::string(16 - value.size(), ' ') + value;
}

// One USB operation with the answers a well device gives it, in order.
struct USBOperation
{
    Operation operation;
    std::vector<std::string> answers;
};

std::vector<USBOperation> usbOperations()
{
    // Each answer exactly as long as the USB side reads it, or ended by a form feed.
    const std::string fileSystem = "@PJL INQUIRE PSFILESYS\r\n1\r";
    const std::string listing
        = "@PJL FSPSDIRLIST NAME=\"1:/RESOURCE/fonts\"\r\nCourier TYPE=FILE SIZE=9\r\n\f";
    std::string macros = {0x00, 0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04};
    std::string fonts = {0x00, 0x02};
    for (const auto& [index, id, face] : {std::tuple {1, 10, "Univers"}, std::tuple {2, 11, "Garamond"}})
        fonts += std::string {char(index), 0, char(id)}
            + QByteArray(face).leftJustified(20, '\0').toStdString() + "10U";
    const std::string book = pattern(4096);
    const std::string header = std::string(AddressBookStore::kReplyMark) + std::string(7, '\0');
    return {
        {{"PJL status", 0, kReply,
             [] { return outcome(TMXUSBIOManager::getPJLStatusForVID(kVendor, kProduct), 1, 0); }},
            {"@PJL INFO STATUS\r\nCODE=10001\r\nFMU=GOOD\r\n\f"}},
        {{"target type", 0, kReply,
             [] { return outcome(TMXUSBIOManager::getTargetTypeForVID(kVendor, kProduct), 1, 0); }},
            {fileSystem}},
        {{"storage", 0, 2 * kReply,
             [] {
                 return outcome(TMXUSBIOManager::getStorageInformationForVID(kVendor, kProduct), kStorage,
                     QVariantMap());
             }},
            {fileSystem, "@PJL INQUIRE PSDIMMSIZE\r\n" + field("65536") + field("49152") + "\f"}},
        {{"PostScript font list", 0, 3 * kReply,
             [] {
                 return outcome(TMXUSBIOManager::getPSFontInfoForVID(kVendor, kProduct),
                     std::optional(QStringList {"Courier"}), std::optional<QStringList>());
             }},
            {fileSystem,
                "@PJL INQUIRE PSFNTINFO=DIMM\r\n" + field("1") + field(std::to_string(listing.size()))
                    + "\f",
                listing}},
        {{"PCL font list", 0, TMX::kPJLListBudgetMs,
             [] {
                 return outcome(TMXUSBIOManager::getFontInfoForVID(kVendor, kProduct).size(), qsizetype(2),
                     qsizetype(0));
             }},
            {fonts}},
        {{"macro list", 0, TMX::kPJLListBudgetMs,
             [] {
                 return outcome(TMXUSBIOManager::getMacroInfoForVID(kVendor, kProduct).size(), qsizetype(2),
                     qsizetype(0));
             }},
            {macros}},
        {{"address-book read", 0, kBookRead,
             [book] {
                 return outcome(TMXUSBIOManager::getDirectoryData(kVendor, kProduct, bookData()),
                     QByteArray::fromStdString(book), QByteArray());
             }},
            {header + std::string("\0\0\x10\0", 4) + book}},
        {{"address-book write", 0, bookWrite(TMX::kUSBBookSettlePause, TMX::kUSBBookResultPause),
             [book] {
                 return outcome(TMXUSBIOManager::setDirectoryData(
                                    kVendor, kProduct, bookData(), QByteArray::fromStdString(book)),
                     true, false);
             }},
            {header + std::string(4, '\0') + std::string(4, '\0')}},
    };
}

} // namespace

TEST(USBFaultTable, EveryJobEndsWithinItsBudget)
{
    for (const USBOperation& entry : usbOperations()) {
        const Operation& operation = entry.operation;
        const milliseconds quarter(operation.budgetMs / 4);
        // Every read of every exchange waits, so a slow device is slow within the shortest exchange.
        const milliseconds slow(TMX::kPJLReplyBudgetMs / 4);
        const std::vector<std::pair<std::string, std::function<void(FakeUSBPrinter&)>>> faults = {
            {"silent", [](FakeUSBPrinter& printer) { printer.setSilent(true); }},
            {"garbage", [](FakeUSBPrinter&) {}},
            // The device stops halfway through each answer and says nothing more.
            {"mid-reply close",
                [&](FakeUSBPrinter& printer) { printer.cutBulkReplies(entry.answers[0].size() / 2); }},
            {"drip", [quarter](FakeUSBPrinter& printer) { printer.setBulkPace(quarter, 1); }},
            {"slow", [slow](FakeUSBPrinter& printer) { printer.setBulkPace(slow); }},
        };
        for (const auto& [fault, apply] : faults) {
            FakeUSBBackend backend;
            const std::shared_ptr<FakeUSBPrinter> printer = backend.attach(kVendor, kProduct, "SER-FAULT");
            apply(*printer);
            for (const std::string& answer : entry.answers)
                printer->queueBulkReply(
                    bytes(fault == "garbage" ? std::string(DeviceFault::kGarbage) : answer));
            // The printer answers on the operation's own thread: even its slow cell runs fast.
            expectCell(operation, fault, fault == "slow" ? Outcome::Result : Outcome::Failure,
                failingSpeedUp(operation.budgetMs));
            EXPECT_EQ(backend.openHandles(), 0);
        }
    }
}
