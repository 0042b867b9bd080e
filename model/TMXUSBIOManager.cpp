/*
 * Reads and writes a USB printer's documents, settings, picture, trays and scan or fax state,
 * finding the device anew by vendor id, product id and optional serial number for each operation.
 * Small requests go over endpoint zero through TMXUSBDevice, escape-framed exchanges through
 * FramedDevice, and PJL and address-book work through a temporary TMXUSBDeviceJobs. The document
 * readers getGXXml, getTMXXml and getCapXml first wake a sleeping printer. Lengths come from the
 * device in big-endian order and are checked before a buffer is made for them. The calls block,
 * and failure shows as a null, empty or false result.
 */
#include "model/TMXUSBIOManager.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBDiscovery.h"
#include "model/SNMPRequestController.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXDeviceStatus.h"
#include "model/TMXDownloader.h"
#include "model/TMXGxXMLParser.h"
#include "model/TMXIOManager.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXUSBDevice.h"
#include "model/TMXUSBDeviceJobs.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBDevice.h"
#include "model/TMXUtilityMethods.h"
#include "model/USBForEachFunctor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <vector>

using namespace KorvaneFramework::Common;

namespace {

// In these four commands the third byte picks the document, 0xF5 for settings and 0xF4 for
// capabilities, and the fourth picks the step, 0 for its length and 1 for its data.
constexpr std::array<uint8_t, 10> kSettingsLengthCommand {0x1B, 0x24, 0xF5, 0x00, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kSettingsDataCommand {0x1B, 0x24, 0xF5, 0x01, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kCapabilityLengthCommand {0x1B, 0x24, 0xF4, 0x00, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kCapabilityDataCommand {0x1B, 0x24, 0xF4, 0x01, 0, 0, 0, 0, 0, 0};
// Only the first six bytes of the frame: putBigEndian32 adds the document's length as bytes 6 to
// 9, so the document itself starts at byte 10.
constexpr std::array<uint8_t, 6> kSettingsWriteHeader {0x1B, 0x24, 0xF5, 0x02, 0x00, 0x00};
constexpr std::array<uint8_t, 2> kOtherWriteHeader {0x1B, 0x23};
constexpr std::array<uint8_t, 16> kPictureCommand {
    0x1B, 0x91, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0, 0, 0, 0};
constexpr uint8_t kEscape = 0x1B;
constexpr uint32_t kLengthReplySize = 10;
constexpr uint32_t kWriteReplySize = 10;
constexpr uint32_t kOtherWriteReplySize = 8;
constexpr uint32_t kPictureReplySize = 16;
constexpr uint32_t kPictureBlock = 512;
constexpr uint32_t kPictureTrailer = 4;
// The raw SNMP exchanges of the scan and fax state.
constexpr int kScanStatusTimeoutSeconds = 2;
constexpr qsizetype kDeviceIDBufferSize = 512;

uint32_t bigEndian32(const uint8_t* bytes)
{
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int. The bytes 00 00 02 58 give 600.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void putBigEndian32(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// A zeroed buffer for an announced length; null when the length is not believable.
QByteArray zeroed(qint64 length)
{
    // Callers test the result with isNull: a refused length gives a null array, which differs from
    // the empty one that a length of 0 gives.
    if (length < 0 || length > TMX::kMaximumDocumentSize)
        return {};
    return QByteArray(qsizetype(length), '\0');
}

// Block k of a document is asked for by the 16-bit request value k: a longer document cannot be read.
bool fitsInBlocks(qint64 length)
{
    // Blocks count from 1, because request value 0 asks for the length. With blocks of 255 bytes
    // the longest document is 16711424 bytes: 16711424 / 255 + 1 is 65535, and one byte more would
    // need request value 65536, which wraps to 0 in 16 bits.
    return length / TMX::kUSBDocumentBlockSize + 1 <= 0xFFFF;
}

// The trays of the tray answers, in the order their rows are made.
enum Tray { kTray1, kMPTray, kManualFeeder, kTray2, kTray3, kTray4, kTrayCount };
// Indexed by Tray, so the order here must follow the enumeration. The names also serve as keys:
// fillCapacityAndPaperLevel finds a row's place in the capacity answer by comparing them.
const QLatin1String kTrayInputs[kTrayCount] {QLatin1String("Tray 1"), TMX::kMPTray, TMX::kManualFeeder,
    QLatin1String("Tray 2"), QLatin1String("Tray 3"), QLatin1String("Tray 4")};
// The trays whose capacity and level the capacity answer holds, in its order.
const QLatin1String kCapacityOrder[] {kTrayInputs[kTray1], kTrayInputs[kMPTray], kTrayInputs[kTray2],
    kTrayInputs[kTray3], kTrayInputs[kTray4]};
// Fields of the first tray answer (a size and a type per tray): stopping before the multi-purpose tray's
// size sends for the manual feeder; having them all sends for trays 3 and 4.
constexpr int kFieldsUpToMPTraySize = 3;
constexpr int kFieldsOfThreeTrays = 6;

const QLatin1String kPaperEmpty("Paper empty");
const QLatin1String kNotAvailable("Not Available");

const QStringList& sizeNames()
{
    // The position of a name is the device's size code, so code 10 is "A4"; inserting or removing
    // a name would shift the meaning of the codes after it.
    static const QStringList names {"Letter", "Legal", "Executive", "State", "US Folio", "US post", "Index",
        "No. 10 Env.", "Monarch Env.", "Custom", "A4", "A5", "A6", "ISO B5", "JIS B5", "DL Env.", "C5 Env.",
        "C6 Env.", "post A6", "Ledger", "A3", "JIG B4", "JPost", "JPost_D", "Letter_R", "A4_R", "JIG B5 R",
        "A5 R", "Executive R", "State R", "A3 over", "B5 env", "Oficio", "Odd", "6 3/4", "No 9", "B6",
        "Hagaki", "A6 R", "post A6 R", "JPost R", "Postcard 4x6", "Paper empty", "Not installed"};
    return names;
}

const QStringList& typeNames()
{
    // Indexed by the device's type code in the same way as the sizes; here too the order must not
    // change.
    static const QStringList names {"Plain", "LetterHead", "Transparency", "Labels", "Color pager",
        "CardStock", "Envelope", "Special", "Thick", "Thin", "Bond", "Recycled", "Preprinted", "Cotton",
        "Heavy weight", "Hole punched", "Archive", "Unspecified", "Personal check", "3Mdecal", "Custom1",
        "Custom2", "Custom3", "Custom4", "Custom5", "Custom6", "Custom7", "Photo", "Other", "Punched",
        "PostCard", "Thick 90_120", "Thick 120_210", "Thick 106_160", "High Coverage", "Photo 111_130",
        "Photo 131_175", "Photo 176_220", "Matte Photo 111_130", "Matte Photo 131_175",
        "Matte Photo 176_220", "Thick Envelope"};
    return names;
}

// The size name of a size code; a code past the built-in list reads as its first, also when the
// document's table names the sizes.
QString sizeText(uint8_t code, const QMap<QString, QString>& sizeTable)
{
    // Tested ahead of the range check, so that the code for an empty tray is never looked up as a
    // size.
    if (code == TMX::kUSBTrayEmpty)
        return kPaperEmpty;
    // The built-in list has 44 names, so code 43 is kept and code 44 becomes 0, which reads as
    // "Letter" without a table or as the table's entry for "0" with one.
    const int index = code < sizeNames().size() ? code : 0;
    const QString text = TMXUSBIOManager::getPaperSizeDisplayString(index, sizeTable, sizeNames());
    // A table that lacks the code gives a null string; it becomes an empty one, so a tray that is
    // present has a size text that is not null.
    return text.isNull() ? QStringLiteral("") : text;
}

QString typeText(uint8_t code)
{
    return typeNames().value(code < typeNames().size() ? code : 0);
}

// The size names by USB code that the printer's own status document gives; empty without a table.
QMap<QString, QString> paperSizeTable(const TMXPrinter& printer)
{
    if (!printer.printerInfo())
        return {};
    // A printer without a device configuration is treated as a USB one, which decides how the
    // parser reads the table's codes.
    const bool isUSB = !printer.deviceConfig() || printer.deviceConfig()->isUSB();
    return TMXGxXMLParser::getPaperSizeFrom(printer.printerInfo()->gxXMLData(), isUSB)
        .value_or(QMap<QString, QString>());
}

// What one tray request brought; a byte that did not arrive reads as an absent field.
class TrayAnswer
{
public:
    static std::optional<TrayAnswer> read(TMXUSBDevice& device, uint16_t value, uint16_t length)
    {
        TrayAnswer answer;
        answer.m_bytes.assign(length, 0);
        uint32_t received = 0;
        if (!device.getEP0WithBytes(answer.m_bytes.data(), length, TMX::kUSBVendorRequestType,
                TMX::kUSBTrayRequest, value, 0, &received))
            return std::nullopt;
        // Shrinks the buffer to what arrived, which is what lets at and shortAt tell a missing
        // byte from a zero one. The minimum guards against a reported count above the requested
        // length.
        answer.m_bytes.resize(std::min<size_t>(received, length));
        return answer;
    }

    uint8_t at(size_t i) const { return i < m_bytes.size() ? m_bytes[i] : TMX::kUSBTrayAbsent; }
    // The big-endian 16-bit value at i; nothing when it did not arrive whole.
    std::optional<uint16_t> shortAt(size_t i) const
    {
        // Both bytes must be there: in an answer of 5 bytes, index 3 still gives a value and index
        // 4 gives nothing.
        if (i + 2 > m_bytes.size())
            return std::nullopt;
        return TMXUSBIOManager::getShortIntFromBytes(m_bytes.data() + i);
    }
    bool isNotSupported() const
    {
        // The terminating zero of the text is left out of the comparison, and a shorter answer is
        // ruled out before memcmp reads it.
        constexpr size_t kSize = sizeof TMX::kUSBNotSupported - 1;
        return m_bytes.size() >= kSize && std::memcmp(m_bytes.data(), TMX::kUSBNotSupported, kSize) == 0;
    }

private:
    std::vector<uint8_t> m_bytes;
};

struct TrayText
{
    QString input;
    QString size;
    QString type;
};
using TrayTexts = std::array<TrayText, kTrayCount>;

// Reads a size and a type field per tray, in order, up to the first absent field: a tray whose size is
// there is named. Gives the number of fields read.
int readTrayFields(const TrayAnswer& answer, std::initializer_list<Tray> trays,
    const QMap<QString, QString>& sizeTable, TrayTexts& texts)
{
    // Counts fields, not trays, and the caller decides by that count what to ask next. With tray 1
    // complete and the multi-purpose tray's size absent the result is 2; if only that tray's type
    // is absent it is 3, and the tray is named without a type. Trays after the first gap stay
    // unnamed even if the answer has bytes for them.
    int field = 0;
    for (const Tray tray : trays) {
        if (answer.at(field) == TMX::kUSBTrayAbsent)
            return field;
        texts[tray].input = kTrayInputs[tray];
        texts[tray].size = sizeText(answer.at(field++), sizeTable);
        if (answer.at(field) == TMX::kUSBTrayAbsent)
            return field;
        texts[tray].type = typeText(answer.at(field++));
    }
    return field;
}

void getManualFeederInformation(
    TrayTexts& trays, const TrayAnswer& answer, const QMap<QString, QString>& gxPaperSizeDict)
{
    readTrayFields(answer, {kManualFeeder}, gxPaperSizeDict, trays);
}

// A row for each named tray of these, in this order.
TMXUSBIOManager::PaperRows rowsOf(const TrayTexts& trays, std::initializer_list<Tray> order)
{
    TMXUSBIOManager::PaperRows rows;
    for (const Tray tray : order) {
        const TrayText& text = trays[tray];
        // An input name is set only by readTrayFields, so an empty one marks a tray that the
        // device did not report.
        if (text.input.isEmpty())
            continue;
        auto row = std::make_shared<TMXPaperInfo>();
        row->setInput(text.input);
        row->setPaperSize(text.size);
        row->setPaperType(text.type);
        rows.append(row);
    }
    return rows;
}

void fillCapacityAndPaperLevel(TMXUSBDevice& device, TMXUSBIOManager::PaperRows& rows)
{
    // Changes the rows in place and relies on their input names, not on their order. Without an
    // answer the rows stay as they are.
    const auto answer = TrayAnswer::read(device, TMX::kUSBTrayCapacityValue, TMX::kUSBLongAnswerLength);
    if (!answer)
        return;
    // A device that cannot tell capacities has its whole list replaced by a single placeholder
    // row, so callers must not count on getting their own rows back.
    if (answer->isNotSupported()) {
        auto row = std::make_shared<TMXPaperInfo>();
        row->setInput(kNotAvailable);
        row->setPaperSize(kNotAvailable);
        row->setPaperType(kNotAvailable);
        rows = {row};
        return;
    }
    for (const auto& row : rows) {
        // A manual feeder holds one sheet at a time.
        if (row->input() == TMX::kManualFeeder) {
            row->setCapacity(1);
            row->setPaperLevel(1);
            continue;
        }
        const auto slot = std::find(std::begin(kCapacityOrder), std::end(kCapacityOrder), row->input());
        if (slot == std::end(kCapacityOrder))
            continue;
        // Each tray takes four bytes, a 16-bit capacity and then a 16-bit level. Tray 2 is third
        // in kCapacityOrder, so its capacity is at bytes 8 and 9 and its level at 10 and 11; the
        // manual feeder has no place in the answer.
        const size_t at = size_t(slot - std::begin(kCapacityOrder)) * 4;
        if (const auto capacity = answer->shortAt(at))
            row->setCapacity(*capacity);
        if (const auto level = answer->shortAt(at + 2))
            row->setPaperLevel(*level);
    }
}

// The scan and fax code and the scan document over USB, on one opening of the device; null when the device
// did not give them whole.
QByteArray scanDocumentOverUSB(int VID, int PID, const QString& serialNumber, TMXPrinter::StatusBytes& code)
{
    KjUsbDevice device;
    if (kjUsbInit(device, VID, PID, serialNumber.toStdString()) != 0)
        return {};
    const auto request = [&](uint8_t request, uint16_t value, uint8_t* buffer, uint16_t length) {
        return kjUsbDeviceRequest(device.deviceInterface.get(), TMX::kUSBVendorRequestType, request, value,
            0, buffer, length, TMX::kUSBRawRequestTimeout);
    };
    // The code must arrive in full, since the status key is later made from it; for the length
    // answer below, six bytes are enough.
    if (request(TMX::kUSBScanFaxStatusRequest, 0, code.data(), TMX::kUSBStatusLength)
        != TMX::kUSBStatusLength)
        return {};
    std::array<uint8_t, TMX::kUSBStatusLength> header {};
    // The length stands in bytes 2 to 5.
    if (request(TMX::kUSBScanDocumentRequest, 0, header.data(), TMX::kUSBStatusLength) < 6)
        return {};
    const uint32_t length = bigEndian32(header.data() + 2);
    if (length == 0 || !fitsInBlocks(length))
        return {};
    // Allocated only after the length has passed the block limit; zeroed then applies the general
    // size limit as well.
    QByteArray document = zeroed(length);
    if (document.isNull())
        return {};
    constexpr int kBlock = TMX::kUSBDocumentBlockSize;
    std::array<uint8_t, kBlock> block {};
    for (uint32_t k = 1; k <= length / kBlock + 1; ++k) {
        // Cleared for every request, so that a short answer is followed by zeros and not by bytes
        // of the block before it.
        block.fill(0);
        const int moved = request(TMX::kUSBScanDocumentRequest, uint16_t(k), block.data(), kBlock);
        const qint64 offset = qint64(k - 1) * kBlock;
        const qint64 remaining = qint64(length) - offset;
        // After a document of whole blocks one more is asked for; it carries nothing, whatever it answers.
        if (remaining <= 0)
            break;
        if (moved < 1)
            return {};
        std::memcpy(document.data() + offset, block.data(), size_t(std::min<qint64>(remaining, kBlock)));
    }
    return document;
}

// The scan and fax code by the maker's SNMP object and the scan document from the device's web server; null
// when the device did not answer.
QByteArray scanDocumentOverNetwork(const QString& address, TMXPrinter::StatusBytes& code)
{
    if (!TMXNetAddress::isNetworkAddress(address))
        return {};
    SNMPRequestController snmp;
    snmp.setRcvTimeoutSec(kScanStatusTimeoutSeconds, 0);
    snmp.setSNMPAddress(address);
    if (!(TMXNetAddress::isIPv6(address) ? snmp.createSNMPSock6() : snmp.createSNMPSock4()))
        return {};
    QByteArray deviceID(kDeviceIDBufferSize, '\0');
    // The scan status is asked for only once the device identification has arrived. The outcome is
    // kept in a variable so that the socket is closed on both paths before the download starts.
    const bool answered = snmp.getDeviceID(deviceID) && snmp.getScanStatus(code.data());
    snmp.closeSNMPSock();
    if (!answered)
        return {};
    return TMXDownloader::downloadURL(TMXNetAddress::httpURL(address, TMX::kScanXMLPath));
}

// The framework's device opened for escape-framed exchanges on the printer with these identifiers.
class FramedDevice
{
public:
    FramedDevice(int VID, int PID, const QString& serialNumber)
        : m_open(TMXUSBIOManager::openDevice(VID, PID, USB::kPortModePipesAndEPZ, m_device, serialNumber))
    { }
    ~FramedDevice() { m_device.close(); }

    bool isOpen() const { return m_open; }
    SDevice& device() { return m_device; }

private:
    // Declared ahead of m_open because members are initialized in this order and the initializer
    // of m_open already opens this device; swapping the two would use it before its construction.
    SDevice m_device;
    bool m_open = false;
};

bool writeSettings(int VID, int PID, const QString& serialNumber, const QByteArray& frame,
    uint32_t replySize, bool otherDevices)
{
    // One framed write and its acknowledgement. The reply buffer holds 10 bytes, so replySize must
    // not exceed that, and with otherDevices it must be at least 8 for the result byte to be a
    // received one.
    FramedDevice framed(VID, PID, serialNumber);
    if (!framed.isOpen())
        return false;
    uint32_t done = 0;
    if (!framed.device().write(frame.constData(), uint32_t(frame.size()), done)
        || done != uint32_t(frame.size()))
        return false;
    std::array<uint8_t, kWriteReplySize> reply {};
    if (!framed.device().read(reply.data(), replySize, done) || done != replySize)
        return false;
    if (reply[0] != kEscape)
        return false;
    // The second byte must repeat the command family that was sent. Replies of the 0x23 family
    // also carry a result in byte 7, where 0 means success; for 0x24 the echo alone decides.
    return otherDevices ? reply[1] == 0x23 && reply[7] == 0 : reply[1] == 0x24;
}

} // namespace

bool TMXUSBIOManager::isP2Mode(const TMXPrinter::StatusBytes& status)
{
    constexpr uint8_t kMark = TMXDeviceStatus::kSleepMark;
    // All three bytes must hold the mark; the first status byte plays no part in the decision.
    return status[1] == kMark && status[2] == kMark && status[3] == kMark;
}

QString TMXUSBIOManager::getSerialNumberForVID(int VID, int PID, const QString& serialNumber)
{
    const auto printers = USBForEachFunctor::listPrinters(KorvaneFramework::DiscoverySDK::kDiscoverAll);
    for (const USBDeviceItem& item : printers) {
        // Without a serial number the first printer with both identifiers wins, so with two equal
        // models attached the caller has to pass one to reach a particular device. The empty
        // result for no match is what the openers test for.
        if (item.usbVid == VID && item.usbPid == PID
            && (serialNumber.isEmpty() || item.isSerialNumberEqualTo(serialNumber)))
            return item.serialNumber;
    }
    return QStringLiteral("");
}

bool TMXUSBIOManager::openDevice(
    int VID, int PID, int32_t portMode, SDevice& device, const QString& serialNumber)
{
    const QString serial = getSerialNumberForVID(VID, PID, serialNumber);
    if (serial.isEmpty())
        return false;
    USB::SUSBDeviceInfo info;
    info.m_serial_number = serial.toUtf8().constData();
    KorvaneFramework::DiscoverySDK::SUSBDiscovery discovery;
    discovery.m_what_discover = KorvaneFramework::DiscoverySDK::kDiscoverAll;
    if (!discovery.findDevice(info))
        return false;
    // Set after the lookup, which was handed the same info, so that the device opens in the
    // caller's mode whatever the lookup left there.
    info.m_port_mode = portMode;
    return device.open(info);
}

QString TMXUSBIOManager::getExtCommandForSerialNumber(const QString& serialNumber)
{
    if (serialNumber.isNull())
        return {};
    auto device = TMXUSBDevice::openDeviceWithSerialNumber(serialNumber, USB::kPortModeOnlyEPZ);
    if (!device)
        return {};
    // One byte longer than the request and filled with zeros, so the text is terminated even when
    // the reply uses its full length.
    std::array<char, TMX::kUSBExtendedCommandLength + 1> reply {};
    if (!device->getEP0WithBytes(reply.data(), TMX::kUSBExtendedCommandLength, TMX::kUSBVendorRequestType,
            TMX::kUSBExtendedCommandRequest, TMX::kUSBExtendedCommandValue, 0))
        return {};
    return QString::fromUtf8(reply.data());
}

void TMXUSBIOManager::checkForP2Mode(int VID, int PID, const QString& serialNumber)
{
    if (VID == -1 || PID == -1)
        return;
    TMXPrinter::StatusBytes status {};
    // This call takes the product id before the vendor id, the reverse of the other calls here. A
    // printer whose status cannot be read is left alone, as is one that is awake.
    if (TMXIOManager::getStatusForPID(PID, VID, status.data(), serialNumber) == -1 || !isP2Mode(status))
        return;
    std::array<uint8_t, TMX::kUSBStatusLength> ignored {};
    // The result and the reply of the wake request are not looked at; the pause below follows in
    // any case and blocks the calling thread, so callers pay for it only when the printer was
    // asleep.
    TMXIOManager::usbDeviceRequest(VID, PID, TMX::kUSBVendorRequestType, TMX::kUSBWakeRequest, 0, 0,
        ignored.data(), int(ignored.size()), int(TMX::kUSBRawRequestTimeout), serialNumber);
    ISClock::instance().sleepFor(std::chrono::seconds(TMX::kUSBWakeUpSeconds));
}

QByteArray TMXUSBIOManager::getGXXml(int VID, int PID, const QString& serialNumber)
{
    // Comes first because a sleeping printer has to be woken before it is asked for its document.
    checkForP2Mode(VID, PID, serialNumber);
    const QString serial = getSerialNumberForVID(VID, PID, serialNumber);
    if (serial.isEmpty())
        return {};
    auto device = TMXUSBDevice::openDeviceWithSerialNumber(serial, USB::kPortModeOnlyEPZ);
    if (!device)
        return {};
    constexpr int kBlock = TMX::kUSBDocumentBlockSize;
    std::array<uint8_t, kBlock> block {};
    if (!device->getEP0WithBytes(
            block.data(), kBlock, TMX::kUSBVendorRequestType, TMX::kUSBStatusDocumentRequest, 0, 0))
        return {};
    // A device that cannot deliver the document says so in place of a length.
    if (std::memcmp(block.data(), kMpsModeSign, sizeof kMpsModeSign) == 0)
        return {};
    // Bytes 2 to 5 hold the length. Taken as signed, a value with its top bit set turns negative
    // and is refused together with 0.
    const auto length = qint32(bigEndian32(block.data() + 2));
    if (length <= 0 || !fitsInBlocks(length))
        return {};
    QByteArray document = zeroed(length);
    if (document.isNull())
        return {};
    // One block more than the whole blocks: when the length is a multiple of 255 the last asks for nothing.
    for (int k = 1; k <= length / kBlock + 1; ++k) {
        block.fill(0);
        // A block whose request fails is passed over and its stretch of the document stays zero,
        // whereas scanDocumentOverUSB gives up at the first failure.
        if (!device->getEP0WithBytes(
                block.data(), kBlock, TMX::kUSBVendorRequestType, TMX::kUSBStatusDocumentRequest, k, 0))
            continue;
        const qint64 offset = qint64(k - 1) * kBlock;
        const qint64 remaining = length - offset;
        if (remaining > 0)
            std::memcpy(document.data() + offset, block.data(), size_t(std::min<qint64>(remaining, kBlock)));
    }
    return document;
}

QByteArray TMXUSBIOManager::getTMXXml(int VID, int PID, const QString& serialNumber)
{
    checkForP2Mode(VID, PID, serialNumber);
    return getXmlDataFromVID(
        VID, PID, kSettingsLengthCommand.data(), kSettingsDataCommand.data(), serialNumber);
}

QByteArray TMXUSBIOManager::getCapXml(int VID, int PID, const QString& serialNumber)
{
    checkForP2Mode(VID, PID, serialNumber);
    return getXmlDataFromVID(
        VID, PID, kCapabilityLengthCommand.data(), kCapabilityDataCommand.data(), serialNumber);
}

QByteArray TMXUSBIOManager::getXmlDataFromVID(
    int VID, int PID, const uint8_t* lengthBuffer, const uint8_t* dataBuffer, const QString& serialNumber)
{
    FramedDevice framed(VID, PID, serialNumber);
    if (!framed.isOpen())
        return {};
    std::array<uint8_t, kLengthReplySize> reply {};
    uint32_t got = 0;
    // Both commands are 10 bytes long, so kLengthReplySize stands for the command's size as well
    // as for the reply's. The document's length is in bytes 6 to 9 of the reply.
    if (!framed.device().execute(lengthBuffer, reply.data(), kLengthReplySize, kLengthReplySize, got))
        return {};
    const uint32_t length = bigEndian32(reply.data() + 6);
    QByteArray document = zeroed(length);
    if (document.isNull())
        return {};
    // An empty document comes back empty but not null, which keeps it apart from a failed
    // exchange.
    if (length == 0)
        return QByteArray("");
    if (!framed.device().execute(dataBuffer, document.data(), kLengthReplySize, length, got))
        return {};
    return document;
}

bool TMXUSBIOManager::setTMXXml(int VID, int PID, const QString& xmlData, const QString& serialNumber)
{
    if (xmlData.isNull())
        return false;
    // Converted before the length is written, because the frame announces UTF-8 bytes and not
    // characters: "é" is one character but counts as 2.
    const QByteArray document = xmlData.toUtf8();
    QByteArray frame(
        reinterpret_cast<const char*>(kSettingsWriteHeader.data()), kSettingsWriteHeader.size());
    putBigEndian32(frame, uint32_t(document.size()));
    frame.append(document);
    return writeSettings(VID, PID, serialNumber, frame, kWriteReplySize, false);
}

bool TMXUSBIOManager::setPSUXml(int VID, int PID, const QString& xmlData, const QString& serialNumber)
{
    if (xmlData.isNull())
        return false;
    const QByteArray document = xmlData.toUtf8();
    // This family has no bytes between its two-byte header and the length, so the length is at
    // bytes 2 to 5 and the document starts at byte 6, four bytes earlier than in setTMXXml.
    QByteArray frame(reinterpret_cast<const char*>(kOtherWriteHeader.data()), kOtherWriteHeader.size());
    putBigEndian32(frame, uint32_t(document.size()));
    frame.append(document);
    return writeSettings(VID, PID, serialNumber, frame, kOtherWriteReplySize, true);
}

bool TMXUSBIOManager::setXmlDataBufferToVID(
    int VID, int PID, const uint8_t* dataBuffer, int dataBufferLen, const QString& serialNumber)
{
    if (!dataBuffer || dataBufferLen <= 0)
        return false;
    // The buffer goes out exactly as given, with no header or length added here, and its reply is
    // judged by the rule for the 0x23 family.
    const QByteArray frame(reinterpret_cast<const char*>(dataBuffer), dataBufferLen);
    return writeSettings(VID, PID, serialNumber, frame, kWriteReplySize, true);
}

QByteArray TMXUSBIOManager::getPSUXml(int, int)
{
    return {};
}

QByteArray TMXUSBIOManager::getPrinterImageFor(int VID, int PID, const QString& serialNumber)
{
    FramedDevice framed(VID, PID, serialNumber);
    if (!framed.isOpen())
        return {};
    uint32_t done = 0;
    if (!framed.device().write(kPictureCommand.data(), kPictureCommand.size(), done)
        || done != kPictureCommand.size())
        return {};
    std::array<uint8_t, kPictureReplySize> reply {};
    if (!framed.device().read(reply.data(), kPictureReplySize, done) || reply[0] != kEscape
        || reply[1] != 0x91)
        return {};
    const uint32_t length = bigEndian32(reply.data() + 12);
    // Widened to 64 bits before the trailer is added: an announced length of 0xFFFFFFFF would
    // otherwise wrap to 3 and pass the size check.
    QByteArray picture = zeroed(qint64(length) + kPictureTrailer);
    if (picture.isNull())
        return {};
    // A block that does not arrive stays zero.
    uint32_t offset = 0;
    for (uint32_t i = 0; i < length / kPictureBlock; ++i, offset += kPictureBlock)
        framed.device().read(picture.data() + offset, kPictureBlock, done);
    // The rest and the four trailing bytes come in one read, which is why the buffer was made four
    // bytes longer. A picture of 1300 bytes takes two blocks of 512 and a read of 276 + 4 = 280,
    // and truncate then drops the trailer.
    framed.device().read(picture.data() + offset, length % kPictureBlock + kPictureTrailer, done);
    picture.truncate(qsizetype(length));
    return picture;
}

QString TMXUSBIOManager::getScanAndFaxStatus(
    int VID, int PID, const QString& address, bool isScan, const QString& serialNumber)
{
    TMXPrinter::StatusBytes code {};
    // Two nonzero identifiers choose USB and the address is ignored; if either is 0, the network
    // path is taken with the address. Both paths fill code and return the document together, so a
    // document that is not null implies a code that was read.
    const QByteArray document = VID != 0 && PID != 0 ? scanDocumentOverUSB(VID, PID, serialNumber, code)
                                                     : scanDocumentOverNetwork(address, code);
    if (document.isNull())
        return TMX::kStatusUnknown;
    const auto key = isScan ? TMXDeviceStatus::scanKey(code) : TMXDeviceStatus::faxKey(code);
    return TMXGxXMLParser::getStatusForStatusCode(key, document);
}

std::optional<TMXUSBIOManager::PaperRows> TMXUSBIOManager::updatePaperInfo(
    int VID, int PID, const TMXPrinter& printer)
{
    // A printer without printer information gives a null serial number, and the first device with
    // the identifiers is then used.
    const QString serial = getSerialNumberForVID(
        VID, PID, printer.printerInfo() ? printer.printerInfo()->serialNumber() : QString());
    if (serial.isEmpty())
        return std::nullopt;
    const QMap<QString, QString> sizeTable = paperSizeTable(printer);
    auto device = TMXUSBDevice::openDeviceWithSerialNumber(serial, USB::kPortModeOnlyEPZ);
    if (!device)
        return std::nullopt;
    const auto sizes = TrayAnswer::read(*device, TMX::kUSBTraySizesValue, TMX::kUSBTraySizesLength);
    // A device that does not support the tray request gives nothing at all, which differs from an
    // empty list of trays.
    if (!sizes || sizes->isNotSupported())
        return std::nullopt;

    TrayTexts trays;
    const int fields = readTrayFields(*sizes, {kTray1, kMPTray, kTray2}, sizeTable, trays);
    // Only a tray 1 or a multi-purpose tray that is not all there sends for the manual feeder.
    if (fields < kFieldsUpToMPTraySize) {
        if (const auto feeder
            = TrayAnswer::read(*device, TMX::kUSBManualFeederValue, TMX::kUSBLongAnswerLength))
            getManualFeederInformation(trays, *feeder, sizeTable);
    }
    // Must follow the feeder's request, since rows are made only for trays named by then; trays 3
    // and 4 are therefore added separately below.
    PaperRows rows = rowsOf(trays, {kTray1, kMPTray, kManualFeeder, kTray2});
    if (fields == kFieldsOfThreeTrays) {
        if (const auto more
            = TrayAnswer::read(*device, TMX::kUSBMoreTraySizesValue, TMX::kUSBTraySizesLength)) {
            readTrayFields(*more, {kTray3, kTray4}, sizeTable, trays);
            rows.append(rowsOf(trays, {kTray3, kTray4}));
        }
    }
    // The device found and open already answers the capacities too.
    fillCapacityAndPaperLevel(*device, rows);
    return TMXUtilityMethods::reorderPaperArray(rows);
}

void TMXUSBIOManager::updateCapacityAndPaperLevel(
    int VID, int PID, PaperRows& paperInfoArray, const QString& serialNumber)
{
    const QString serial = getSerialNumberForVID(VID, PID, serialNumber);
    if (serial.isEmpty())
        return;
    // The rows need their input names already set, as updatePaperInfo leaves them. If the device
    // is not found or does not open, they stay unchanged.
    if (auto device = TMXUSBDevice::openDeviceWithSerialNumber(serial, USB::kPortModeOnlyEPZ))
        fillCapacityAndPaperLevel(*device, paperInfoArray);
}

QString TMXUSBIOManager::getPaperSizeDisplayString(
    int code, const QMap<QString, QString>& gxPaperSizeDict, const QStringList& defaultSizeArray)
{
    // A table, once there is one, is the only source: a code it lacks gives a null string and does
    // not fall back on the default list. Keys are decimal text, so code 10 is looked up as "10".
    if (!gxPaperSizeDict.isEmpty())
        return gxPaperSizeDict.value(QString::number(code));
    return defaultSizeArray.value(code);
}

uint16_t TMXUSBIOManager::getShortIntFromBytes(const uint8_t* bytes)
{
    // Reads two bytes without a check, so the caller must have both; TrayAnswer::shortAt ensures
    // this. The bytes 01 F4 give 500.
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

int TMXUSBIOManager::getTargetTypeForVID(int VID, int PID, const QString& serialNumber)
{
    // As in the functions below, the job object is a temporary that lives to the end of the
    // statement: the result is complete before its destructor closes the device, and nothing stays
    // open between calls.
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getTargetType();
}

int TMXUSBIOManager::getAvailableMemoryForVID(int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getAvailableMemory();
}

QVariantMap TMXUSBIOManager::getStorageInformationForVID(int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getStorageInformation();
}

int TMXUSBIOManager::getPJLStatusForVID(int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getPJLStatus();
}

QList<std::shared_ptr<TMXMacroInfo>> TMXUSBIOManager::getMacroInfoForVID(
    int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getMacroInfo();
}

QList<std::shared_ptr<TMXFontInfo>> TMXUSBIOManager::getFontInfoForVID(
    int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getFontInfo();
}

std::optional<QStringList> TMXUSBIOManager::getPSFormInfoForVID(
    int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getPSFormInfo();
}

std::optional<QStringList> TMXUSBIOManager::getPSFontInfoForVID(
    int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getPSFontInfo();
}

bool TMXUSBIOManager::setEnableMacro(bool enable, int VID, int PID, int macroID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).setEnableMacro(enable, macroID);
}

bool TMXUSBIOManager::deletePSFontForm(
    const QStringList& fonts, const QStringList& forms, int VID, int PID, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).deletePSFontForm(fonts, forms);
}

bool TMXUSBIOManager::deleteFontMacro(
    const QList<int>& ids, int VID, int PID, const QVariantMap& commands, const QString& serialNumber)
{
    // Over USB the wait after a deletion applies even when the job could not be written, as
    // usbPolicy asks, so a failure does not return at once.
    return TMXUSBDeviceJobs(VID, PID, serialNumber).deleteFontMacro(ids, commands);
}

void TMXUSBIOManager::printListForVID(
    int VID, int PID, const QByteArray& command, const QString& serialNumber)
{
    TMXUSBDeviceJobs(VID, PID, serialNumber).printList(command);
}

void TMXUSBIOManager::resetStorageInformationForVID(int VID, int PID, const QString& serialNumber)
{
    TMXUSBDeviceJobs(VID, PID, serialNumber).resetStorageInformation();
}

bool TMXUSBIOManager::writeToDevice(
    int VID, int PID, const QString& filePath, const QByteArray& header, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).writeToDevice(filePath, header);
}

QByteArray TMXUSBIOManager::getDirectoryData(
    int VID, int PID, const _BookRequestData& bookData, const QString& serialNumber)
{
    return TMXUSBDeviceJobs(VID, PID, serialNumber).getDirectoryData(bookData);
}

bool TMXUSBIOManager::setDirectoryData(int VID, int PID, const _BookRequestData& bookData,
    const QByteArray& dataBuffer, const QString& serialNumber)
{
    // The pauses that usbPolicy sets for the address book apply to this write, so it belongs on a
    // worker thread.
    return TMXUSBDeviceJobs(VID, PID, serialNumber).setDirectoryData(bookData, dataBuffer);
}
