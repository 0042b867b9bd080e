#include "model/TMXUSBIOManager.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "KorvaneFramework/Cmn/SDevice.h"
#include "KorvaneFramework/Cmn/SDiscoveryConstants.h"
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Cmn/SUSBDiscovery.h"
#include "model/TMXConstants.h"
#include "model/TMXIOManager.h"
#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXUSBDevice.h"
#include "model/TMXUSBDeviceJobs.h"
#include "model/USBForEachFunctor.h"

#include <array>
#include <chrono>
#include <cstring>

using namespace KorvaneFramework::Common;

namespace {

constexpr std::array<uint8_t, 10> kSettingsLengthCommand {0x1B, 0x24, 0xF5, 0x00, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kSettingsDataCommand {0x1B, 0x24, 0xF5, 0x01, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kCapabilityLengthCommand {0x1B, 0x24, 0xF4, 0x00, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 10> kCapabilityDataCommand {0x1B, 0x24, 0xF4, 0x01, 0, 0, 0, 0, 0, 0};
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
constexpr char kMpsModeSign[] = "MPS-MODE";

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void putBigEndian32(QByteArray& bytes, uint32_t value)
{
    bytes.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// A zeroed buffer for an announced length; null when the length is not believable.
QByteArray zeroed(qint64 length)
{
    if (length < 0 || length > TMXUSBIOManager::kMaxDocumentSize)
        return {};
    return QByteArray(qsizetype(length), '\0');
}

// The framework's device opened for escape-framed exchanges on the printer with these identifiers.
class FramedDevice
{
public:
    FramedDevice(int VID, int PID)
        : m_open(TMXUSBIOManager::openDevice(VID, PID, USB::kPortModePipesAndEPZ, m_device))
    { }
    ~FramedDevice() { m_device.close(); }

    bool isOpen() const { return m_open; }
    SDevice& device() { return m_device; }

private:
    SDevice m_device;
    bool m_open = false;
};

bool writeSettings(int VID, int PID, const QByteArray& frame, uint32_t replySize, bool otherDevices)
{
    FramedDevice framed(VID, PID);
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
    return otherDevices ? reply[1] == 0x23 && reply[7] == 0 : reply[1] == 0x24;
}

} // namespace

bool TMXUSBIOManager::isP2Mode(const TMXPrinter::StatusBytes& status)
{
    return status[1] == 0xAA && status[2] == 0xAA && status[3] == 0xAA;
}

QString TMXUSBIOManager::getSerialNumberForVID(int VID, int PID)
{
    const auto printers = USBForEachFunctor::listPrinters(KorvaneFramework::DiscoverySDK::kDiscoverAll);
    for (const USBDeviceItem& item : printers) {
        if (item.usbVid == VID && item.usbPid == PID)
            return item.serialNumber;
    }
    return QStringLiteral("");
}

bool TMXUSBIOManager::openDevice(int VID, int PID, int32_t portMode, SDevice& device)
{
    const QString serial = getSerialNumberForVID(VID, PID);
    if (serial.isEmpty())
        return false;
    USB::SUSBDeviceInfo info;
    info.m_serial_number = serial.toUtf8().constData();
    KorvaneFramework::DiscoverySDK::SUSBDiscovery discovery;
    discovery.m_what_discover = KorvaneFramework::DiscoverySDK::kDiscoverAll;
    if (!discovery.findDevice(info))
        return false;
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
    std::array<char, TMX::kUSBExtendedCommandLength + 1> reply {};
    if (!device->getEP0WithBytes(reply.data(), TMX::kUSBExtendedCommandLength, TMX::kUSBVendorRequestType,
            TMX::kUSBExtendedCommandRequest, TMX::kUSBExtendedCommandValue, 0))
        return {};
    return QString::fromUtf8(reply.data());
}

void TMXUSBIOManager::checkForP2Mode(int VID, int PID)
{
    if (VID == -1 || PID == -1)
        return;
    TMXPrinter::StatusBytes status {};
    if (TMXIOManager::getStatusForPID(PID, VID, status.data()) == -1 || !isP2Mode(status))
        return;
    std::array<uint8_t, TMX::kUSBStatusLength> ignored {};
    TMXIOManager::usbDeviceRequest(VID, PID, TMX::kUSBVendorRequestType, TMX::kUSBWakeRequest, 0, 0,
        ignored.data(), int(ignored.size()), int(TMX::kUSBRawRequestTimeout));
    ISClock::instance().sleepFor(std::chrono::seconds(TMX::kUSBWakeUpSeconds));
}

QByteArray TMXUSBIOManager::getGXXml(int VID, int PID)
{
    checkForP2Mode(VID, PID);
    const QString serial = getSerialNumberForVID(VID, PID);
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
    if (std::memcmp(block.data(), kMpsModeSign, 8) == 0)
        return {};
    const auto length = qint32(bigEndian32(block.data() + 2));
    if (length <= 0)
        return {};
    QByteArray document = zeroed(length);
    if (document.isNull())
        return {};
    // One block more than the whole blocks: when the length is a multiple of 255 the last asks for nothing.
    for (int k = 1; k <= length / kBlock + 1; ++k) {
        block.fill(0);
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

QByteArray TMXUSBIOManager::getTMXXml(int VID, int PID)
{
    checkForP2Mode(VID, PID);
    return getXmlDataFromVID(VID, PID, kSettingsLengthCommand.data(), kSettingsDataCommand.data());
}

QByteArray TMXUSBIOManager::getCapXml(int VID, int PID)
{
    checkForP2Mode(VID, PID);
    return getXmlDataFromVID(VID, PID, kCapabilityLengthCommand.data(), kCapabilityDataCommand.data());
}

QByteArray TMXUSBIOManager::getXmlDataFromVID(
    int VID, int PID, const uint8_t* lengthBuffer, const uint8_t* dataBuffer)
{
    FramedDevice framed(VID, PID);
    if (!framed.isOpen())
        return {};
    std::array<uint8_t, kLengthReplySize> reply {};
    uint32_t got = 0;
    if (!framed.device().execute(lengthBuffer, reply.data(), kLengthReplySize, kLengthReplySize, got))
        return {};
    const uint32_t length = bigEndian32(reply.data() + 6);
    QByteArray document = zeroed(length);
    if (document.isNull())
        return {};
    if (length == 0)
        return QByteArray("");
    if (!framed.device().execute(dataBuffer, document.data(), kLengthReplySize, length, got))
        return {};
    return document;
}

bool TMXUSBIOManager::setTMXXml(int VID, int PID, const QString& xmlData)
{
    if (xmlData.isNull())
        return false;
    const QByteArray document = xmlData.toUtf8();
    QByteArray frame(
        reinterpret_cast<const char*>(kSettingsWriteHeader.data()), kSettingsWriteHeader.size());
    putBigEndian32(frame, uint32_t(document.size()));
    frame.append(document);
    return writeSettings(VID, PID, frame, kWriteReplySize, false);
}

bool TMXUSBIOManager::setPSUXml(int VID, int PID, const QString& xmlData)
{
    if (xmlData.isNull())
        return false;
    const QByteArray document = xmlData.toUtf8();
    QByteArray frame(reinterpret_cast<const char*>(kOtherWriteHeader.data()), kOtherWriteHeader.size());
    putBigEndian32(frame, uint32_t(document.size()));
    frame.append(document);
    return writeSettings(VID, PID, frame, kOtherWriteReplySize, true);
}

bool TMXUSBIOManager::setXmlDataBufferToVID(int VID, int PID, const uint8_t* dataBuffer, int dataBufferLen)
{
    if (!dataBuffer || dataBufferLen <= 0)
        return false;
    const QByteArray frame(reinterpret_cast<const char*>(dataBuffer), dataBufferLen);
    return writeSettings(VID, PID, frame, kWriteReplySize, true);
}

QByteArray TMXUSBIOManager::getPSUXml(int, int)
{
    return {};
}

QByteArray TMXUSBIOManager::getPrinterImageFor(int VID, int PID)
{
    FramedDevice framed(VID, PID);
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
    QByteArray picture = zeroed(qint64(length) + kPictureTrailer);
    if (picture.isNull())
        return {};
    // A block that does not arrive stays zero.
    uint32_t offset = 0;
    for (uint32_t i = 0; i < length / kPictureBlock; ++i, offset += kPictureBlock)
        framed.device().read(picture.data() + offset, kPictureBlock, done);
    framed.device().read(picture.data() + offset, length % kPictureBlock + kPictureTrailer, done);
    picture.truncate(qsizetype(length));
    return picture;
}

std::optional<QList<std::shared_ptr<TMXPaperInfo>>> TMXUSBIOManager::updatePaperInfo(int, int)
{
    return std::nullopt;
}

int TMXUSBIOManager::getTargetTypeForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getTargetType();
}

int TMXUSBIOManager::getAvailableMemoryForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getAvailableMemory();
}

QVariantMap TMXUSBIOManager::getStorageInformationForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getStorageInformation();
}

int TMXUSBIOManager::getPJLStatusForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getPJLStatus();
}

QList<std::shared_ptr<TMXMacroInfo>> TMXUSBIOManager::getMacroInfoForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getMacroInfo();
}

QList<std::shared_ptr<TMXFontInfo>> TMXUSBIOManager::getFontInfoForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getFontInfo();
}

std::optional<QStringList> TMXUSBIOManager::getPSFormInfoForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getPSFormInfo();
}

std::optional<QStringList> TMXUSBIOManager::getPSFontInfoForVID(int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).getPSFontInfo();
}

bool TMXUSBIOManager::setEnableMacro(bool enable, int VID, int PID, int macroID)
{
    return TMXUSBDeviceJobs(VID, PID).setEnableMacro(enable, macroID);
}

bool TMXUSBIOManager::deletePSFontForm(const QStringList& fonts, const QStringList& forms, int VID, int PID)
{
    return TMXUSBDeviceJobs(VID, PID).deletePSFontForm(fonts, forms);
}

bool TMXUSBIOManager::deleteFontMacro(const QList<int>& ids, int VID, int PID, const QVariantMap& commands)
{
    return TMXUSBDeviceJobs(VID, PID).deleteFontMacro(ids, commands);
}

void TMXUSBIOManager::printListForVID(int VID, int PID, const QByteArray& command)
{
    TMXUSBDeviceJobs(VID, PID).printList(command);
}

void TMXUSBIOManager::resetStorageInformationForVID(int VID, int PID)
{
    TMXUSBDeviceJobs(VID, PID).resetStorageInformation();
}

bool TMXUSBIOManager::writeToDevice(int VID, int PID, const QString& filePath, const QByteArray& header)
{
    return TMXUSBDeviceJobs(VID, PID).writeToDevice(filePath, header);
}

QByteArray TMXUSBIOManager::getDirectoryData(int VID, int PID, const _BookData& bookData)
{
    return TMXUSBDeviceJobs(VID, PID).getDirectoryData(bookData);
}

bool TMXUSBIOManager::setDirectoryData(
    int VID, int PID, const _BookData& bookData, const QByteArray& dataBuffer)
{
    return TMXUSBDeviceJobs(VID, PID).setDirectoryData(bookData, dataBuffer);
}
