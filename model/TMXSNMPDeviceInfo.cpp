/*
 * Reads a network printer's identity, status bytes and trays over SNMP, fetches its picture over
 * HTTP, and hands storage, font, macro and address book jobs to a job object made for the call.
 * Each SNMP function opens its own session, and results go into the caller's printer record or are
 * returned. An answer that lacks a value generally leaves the old fact alone. Order matters
 * between calls: the status document must be in the record before trays and status text are read,
 * and the status text is looked up from the bytes that the last status read stored.
 */
#include "model/TMXSNMPDeviceInfo.h"

#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDebugLog.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXDeviceStatus.h"
#include "model/TMXDownloader.h"
#include "model/TMXFontInfo.h"
#include "model/TMXGxXMLParser.h"
#include "model/TMXMacroInfo.h"
#include "model/TMXNetAddress.h"
#include "model/TMXNetworkDeviceJobs.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPGet.h"
#include "model/TMXUtilityMethods.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <cstring>

namespace {

// UTF-8 text of a value; nothing when the bytes are not UTF-8.
std::optional<QString> decodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error; otherwise the
    // decoder would hold it back and wait for more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A 32-bit integer answer, as the SNMP layer delivers it: host order.
std::optional<qint32> decodeNumber(const QByteArray& bytes)
{
    // A shorter value would make the copy read past its end. Of a longer one just the first four
    // bytes count.
    if (bytes.size() < 4)
        return std::nullopt;
    qint32 number = 0;
    std::memcpy(&number, bytes.constData(), sizeof number);
    return number;
}

// Needs at least six bytes, which the caller checks. The cast keeps bytes from 0x80 up from
// turning negative where char is signed: 0x0A and 0xF0 give "0A-F0".
QString formatHardwareAddress(const QByteArray& bytes)
{
    QStringList pairs;
    for (int i = 0; i < 6; ++i)
        pairs.append(
            QStringLiteral("%1").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(QLatin1Char('-'));
}

// A name from the device that becomes one path component below the picture cache: nothing that could climb
// out of it or hide a separator.
bool isSafePathComponent(const QString& name)
{
    // An empty name would make the joined path point at the cache folder itself.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Tells two cases apart: nothing when the answer lacks the value, so the caller keeps the old
// fact, and a null string when the value is there but isn't UTF-8, which overwrites it.
std::optional<QString> textOf(const TMXSNMPGet::Answer& answer, const char* oid)
{
    const auto value = answer.constFind(QByteArray(oid));
    if (value == answer.cend())
        return std::nullopt;
    return decodeText(*value).value_or(QString());
}

// The cached picture of the model, fetched from the device when it is not there yet.
void updatePrinterImage(
    TMXPrinterInfo& info, const QString& address, const std::optional<QString>& imageName)
{
    const QString folder
        = TMXApplicationData::getPrinterImageFilePath() + QLatin1Char('/') + info.modelName();
    const QString gifPath = folder + QLatin1Char('/') + TMX::kPrinterImageBaseName + QLatin1Char('.')
        + TMX::kDefaultImageExtension;
    // The paths above are only strings so far; the disk is not touched before the model name has
    // passed this test.
    if (!isSafePathComponent(info.modelName())) {
        info.setPrinterImagePath(QString());
        return;
    }
    // A picture cached under the default extension ends the work here, without network traffic.
    if (QFileInfo::exists(gifPath)) {
        info.setPrinterImagePath(gifPath);
        return;
    }
    // From here on each failure leaves the path empty, so the record doesn't name a picture that
    // isn't there.
    info.setPrinterImagePath(QString());
    if (!imageName || !isSafePathComponent(*imageName))
        return;
    // Encoding keeps characters such as '?' and '#' part of the file name in the URL: "a b#1.gif"
    // is asked for as "a%20b%231.gif". The encoded form is plain ASCII, so Latin-1 loses nothing.
    const QByteArray picture = TMXDownloader::downloadURL(TMXNetAddress::httpURL(
        address, TMX::kImagesPath + QString::fromLatin1(QUrl::toPercentEncoding(*imageName))));
    if (picture.isNull())
        return;
    // Takes what follows the last dot, "png" for "unit.v2.png". The name has already passed the
    // component test, so the suffix can't bring in a separator.
    QString extension = QFileInfo(*imageName).suffix();
    if (extension.isEmpty())
        extension = TMX::kDefaultImageExtension;
    const QString path
        = folder + QLatin1Char('/') + TMX::kPrinterImageBaseName + QLatin1Char('.') + extension;
    TMXApplicationData::createDirectory(folder);
    // The path is recorded only after the whole picture has been written.
    if (AtomicFile::write(path, picture))
        info.setPrinterImagePath(path);
}

} // namespace

QString TMXSNMPDeviceInfo::getValueForOID(const char* oid, const QString& ipAddress, const QString& type)
{
    TMXSNMPGet snmp;
    const std::optional<TMXSNMPGet::Answer> answer
        = snmp.request(ipAddress, {QByteArray(oid)}, kValueTimeoutMs);
    // No answer at all and an answer without this value both end up as an empty array and give the
    // caller a null string.
    const QByteArray value = answer ? answer->value(QByteArray(oid)) : QByteArray();
    if (value.isEmpty())
        return {};
    // Any type other than the string type is read as an integer.
    if (type == TMX::kStringType)
        return decodeText(value).value_or(QString());
    const std::optional<qint32> number = decodeNumber(value);
    return number ? QString::number(*number) : QString();
}

std::optional<QVariantList> TMXSNMPDeviceInfo::getAllValuesForOID(
    const char* baseOID, const QString& ipAddress, const QString& type)
{
    QVariantList values;
    TMXSNMPGet snmp;
    // Walks the column one request at a time from index 1 and stops at the first missing or empty
    // value, so a silent device costs one time-out and not one per index. Values behind a gap are
    // not reached.
    for (int i = 1; i <= kMaximumWalkIndex; ++i) {
        // The index is appended as it is, so the base must already end with its dot.
        const QByteArray oid = QByteArray(baseOID) + QByteArray::number(i);
        const std::optional<TMXSNMPGet::Answer> answer = snmp.request(ipAddress, {oid}, kWalkStepTimeoutMs);
        const QByteArray value = answer ? answer->value(oid) : QByteArray();
        if (value.isEmpty())
            break;
        // A value that can't be decoded still takes its place, as a null string or 0. Dropping it
        // would shift later values against the other columns, which are matched by position.
        if (type == TMX::kStringType)
            values.append(decodeText(value).value_or(QString()));
        else
            values.append(decodeNumber(value).value_or(0));
    }
    if (values.isEmpty())
        return std::nullopt;
    return values;
}

bool TMXSNMPDeviceInfo::getBinaryValueForOID(
    const char* oid, const QString& ipAddress, TMXPrinter::StatusBytes& buffer)
{
    // Cleared first, so the caller gets zeros and not old bytes when the read fails.
    buffer.fill(0);
    TMXSNMPGet snmp;
    const std::optional<TMXSNMPGet::Answer> answer
        = snmp.request(ipAddress, {QByteArray(oid)}, kBinaryTimeoutMs);
    const QByteArray value = answer ? answer->value(QByteArray(oid)) : QByteArray();
    // A short value is refused as a whole; of a longer one the surplus is ignored.
    if (value.size() < qsizetype(buffer.size()))
        return false;
    std::memcpy(buffer.data(), value.constData(), buffer.size());
    return true;
}

QString TMXSNMPDeviceInfo::getNetDeviceIDWithIPAddr(const QString& ipAddress)
{
    TMXSNMPGet snmp;
    const std::optional<TMXSNMPGet::Answer> answer
        = snmp.request(ipAddress, {QByteArray(TMX::kDeviceIDOID)}, kDeviceIDTimeoutMs);
    if (!answer)
        return QStringLiteral("");
    // A missing value gives an empty string and undecodable bytes a null one, so callers should
    // test with isEmpty, which covers both.
    return textOf(*answer, TMX::kDeviceIDOID).value_or(QStringLiteral(""));
}

bool TMXSNMPDeviceInfo::updateDeviceInfo(TMXPrinter& printer)
{
    if (!printer.printerInfo() || !printer.deviceConfig())
        return false;
    TMXPrinterInfo& info = *printer.printerInfo();
    const QString address = info.primaryIPAddress();
    // Asked first and alone: a device that doesn't answer is left with all its recorded facts
    // unchanged.
    const QString deviceID = getNetDeviceIDWithIPAddr(address);
    if (deviceID.isEmpty())
        return false;

    QString maker = QStringLiteral("");
    QString model = QStringLiteral("");
    // "MFG:Foo;MDL:Bar 20;" gives maker "Foo" and model "Bar 20", joined below to "Foo Bar 20".
    // The value starts after the token's last colon; a token without one is taken whole, since -1
    // + 1 is 0. If a key comes twice, the later token wins.
    for (const QString& token : deviceID.split(QLatin1Char(';'))) {
        const QString value = token.mid(token.lastIndexOf(QLatin1Char(':')) + 1);
        if (token.contains(QLatin1String("MDL")))
            model = value;
        if (token.contains(QLatin1String("MFG")))
            maker = value;
    }
    info.setModelName(maker + QLatin1Char(' ') + model);

    const QList<QByteArray> facts {TMX::kSerialNumberOID, TMX::kHostNameOID, TMX::kHardwareAddressOID,
        TMX::kHardwareAddress2OID, TMX::kExtendedCommandOID, TMX::kMachineImageOID, TMX::kLocationOID};
    // The SNMP state is released before the picture download, which may take a while.
    const std::optional<TMXSNMPGet::Answer> answer
        = TMXSNMPGet().request(address, facts, kDeviceInfoTimeoutMs);
    // The model name has already been replaced at this point, so false doesn't mean that the
    // record is untouched.
    if (!answer)
        return false;

    if (const auto hostName = textOf(*answer, TMX::kHostNameOID))
        info.setHostName(*hostName);
    if (const auto serialNumber = textOf(*answer, TMX::kSerialNumberOID))
        info.setSerialNumber(*serialNumber);
    QByteArray hardware = answer->value(TMX::kHardwareAddressOID);
    if (hardware.isEmpty())
        hardware = answer->value(TMX::kHardwareAddress2OID);
    // Guards the formatter, which reads six bytes without a test. A shorter value leaves the
    // recorded address as it was.
    if (hardware.size() >= 6)
        info.setHardwareAddress(formatHardwareAddress(hardware));

    TMXDeviceConfig& config = *printer.deviceConfig();
    // Both start as unsupported, so a device that leaves the value out or sends undecodable text
    // loses flags set by an earlier refresh.
    config.setIsTMXSupported(false);
    config.setIsCHXSupported(false);
    const auto extendedCommand = answer->constFind(TMX::kExtendedCommandOID);
    if (extendedCommand != answer->cend()) {
        if (const std::optional<QString> command = decodeText(*extendedCommand)) {
            config.setIsTMXSupported(TMXPrinter::isTMXSupported(*command));
            config.setIsCHXSupported(TMXPrinter::isCHXSupported(*command, printer.printerKind()));
        }
    }

    std::optional<QString> imageName;
    if (answer->contains(TMX::kMachineImageOID))
        imageName = decodeText(answer->value(TMX::kMachineImageOID));
    // Has to follow setModelName, because the cache folder is named after the model. It also runs
    // without an image name, as a cached picture can still be found.
    updatePrinterImage(info, address, imageName);

    if (const auto location = textOf(*answer, TMX::kLocationOID))
        info.setLocation(*location);
    return true;
}

int TMXSNMPDeviceInfo::getPrinterStatus(TMXPrinter& printer)
{
    TMXPrinter::StatusBytes bytes {};
    const QString address = printer.printerInfo() ? printer.printerInfo()->primaryIPAddress() : QString();
    const bool answered = getBinaryValueForOID(TMX::kStatusOID, address, bytes);
    // Stored on failure too, then as zeros, so a later status text isn't looked up from bytes of
    // an earlier answer.
    printer.setStatusByte(bytes);
    return answered ? TMXDeviceStatus::printerState(bytes) : TMXPrinterInfo::kInactive;
}

QList<std::shared_ptr<TMXPaperInfo>> TMXSNMPDeviceInfo::updatePaperInfo(
    const QString& ipAddress, const TMXPrinterInfo& printerInfo)
{
    // The printer's own table, read by network code.
    QMap<QString, QString> sizes = TMXGxXMLParser::getPaperSizeFrom(printerInfo.gxXMLData(), false)
                                       .value_or(QMap<QString, QString>());
    // Covers a record without a document as well as a document that yields no sizes.
    if (sizes.isEmpty())
        sizes = builtInPaperSizes();

    // This column decides how many trays there are; without names the result has no rows, whatever
    // the other columns hold.
    const QVariantList names
        = getAllValuesForOID(TMX::kTrayNameBaseOID, ipAddress, TMX::kStringType).value_or(QVariantList());
    const auto capacities = getAllValuesForOID(TMX::kTrayCapacityBaseOID, ipAddress, TMX::kIntType);
    const auto mediaNames = getAllValuesForOID(TMX::kTrayMediaNameBaseOID, ipAddress, TMX::kStringType);
    const auto levels = getAllValuesForOID(TMX::kTrayLevelBaseOID, ipAddress, TMX::kIntType);
    const auto mediaTypes = getAllValuesForOID(TMX::kTrayMediaTypeBaseOID, ipAddress, TMX::kStringType);
    auto cell = [](const std::optional<QVariantList>& column, qsizetype i) -> std::optional<QVariant> {
        // A column may be absent or may have ended early; the tray then keeps its default for that
        // field.
        if (!column || i >= column->size())
            return std::nullopt;
        return column->at(i);
    };

    QList<std::shared_ptr<TMXPaperInfo>> trays;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto tray = std::make_shared<TMXPaperInfo>();
        tray->setInput(names[i].toString());
        if (const auto capacity = cell(capacities, i))
            tray->setCapacity(capacity->toInt());
        if (const auto mediaName = cell(mediaNames, i)) {
            // With the built-in table "iso_a4" becomes "A4"; a media name the table lacks is shown
            // as the device sent it.
            const QString sizeName = sizes.value(mediaName->toString());
            tray->setPaperSize(sizeName.isEmpty() ? mediaName->toString() : sizeName);
        }
        if (const auto level = cell(levels, i))
            tray->setPaperLevel(level->toInt());
        if (const auto mediaType = cell(mediaTypes, i))
            tray->setPaperType(mediaType->toString());
        trays.append(tray);
    }
    return TMXUtilityMethods::reorderPaperArray(trays);
}

void TMXSNMPDeviceInfo::updateDetailedStatus(TMXPrinter& printer)
{
    if (!printer.printerInfo())
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    // The texts come from this document, so without it the old status text stays.
    if (info.gxXMLData().isNull())
        return;
    saveGXXML(info.gxXMLData());
    const QString status = TMXGxXMLParser::getStatusForStatusCode(printer.statusByte(), info.gxXMLData());
    // A null result means no text was found for the status bytes; the previous text is kept.
    if (!status.isNull())
        info.setDetailStatus(status);
}

const QMap<QString, QString>& TMXSNMPDeviceInfo::builtInPaperSizes()
{
    // Built once on first use and constant afterwards, so the returned reference stays valid and
    // threads can share it. Lookups are exact, case included: "a5_R" matches but "a5_r" doesn't.
    static const QMap<QString, QString> sizes {
        {"na_letter", "Letter"},
        {"na_legal", "Legal"},
        {"executive", "Executive"},
        {"state", "State"},
        {"folio", "US Folio"},
        {"us post", "US post"},
        {"index", "Index"},
        {"no_10_env", "No. 10 Env."},
        {"monarch", "Monarch Env."},
        {"custom", "Custom"},
        {"iso_a4", "A4"},
        {"iso_a5", "A5"},
        {"iso_a6", "A6"},
        {"iso_b5", "ISO B5"},
        {"jis_b5", "JIS B5"},
        {"dl", "DL Env."},
        {"iso_c5", "C5 Env."},
        {"iso_c6", "C6 Env."},
        {"post_a6", "post A6"},
        {"ledger", "Ledger"},
        {"iso_a3", "A3"},
        {"jig_b4", "JIG B4"},
        {"jpost", "JPost"},
        {"jpost_d", "JPost_D"},
        {"letter_r", "Letter_R"},
        {"a4_r", "A4_R"},
        {"jig_b5_r", "JIG B5 R"},
        {"a5_R", "A5 R"},
        {"exec_R", "Executive R"},
        {"state_r", "State R"},
        {"a3_over", "A3 over"},
        {"b5_env", "B5 env"},
        {"oficio", "Oficio"},
        {"odd", "Odd"},
        {"6_3/4", "6 3/4"},
        {"no_9", "No 9"},
        {"b6", "B6"},
        {"hagaki", "Hagaki"},
        {"a6_r", "A6 R"},
        {"post_a6_r", "post A6 R"},
        {"jpost_r", "JPost R"},
        {"postcard_4x6", "Postcard 4x6"},
        {"empty", "Paper empty"},
        {"notinstalled", "Not installed"},
    };
    return sizes;
}

int TMXSNMPDeviceInfo::getPJLStatus(const QString& ipAddress)
{
    // The job object lives for this one call, as in the other forwarding functions below, so
    // nothing carries over from one job to the next.
    return TMXNetworkDeviceJobs(ipAddress).getPJLStatus();
}

int TMXSNMPDeviceInfo::getTargetType(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getTargetType();
}

int TMXSNMPDeviceInfo::getAvailableMemory(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getAvailableMemory();
}

QVariantMap TMXSNMPDeviceInfo::getStorageInformation(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getStorageInformation();
}

std::optional<QStringList> TMXSNMPDeviceInfo::getPSFormInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getPSFormInfo();
}

std::optional<QStringList> TMXSNMPDeviceInfo::getPSFontInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getPSFontInfo();
}

std::optional<QVariantMap> TMXSNMPDeviceInfo::getPSFontFormInfo(const QString& ipAddress)
{
    // One object serves the reachability test and both reads. Nothing is returned for an
    // unreachable device, while a reachable one gives a map that lacks the key of each list that
    // couldn't be read, and may be empty.
    TMXNetworkDeviceJobs jobs(ipAddress);
    if (!jobs.isReachable())
        return std::nullopt;
    QVariantMap result;
    if (const std::optional<QStringList> fonts = jobs.getPSFontInfo())
        result.insert(TMX::kPSFontKey, *fonts);
    if (const std::optional<QStringList> forms = jobs.getPSFormInfo())
        result.insert(TMX::kPSFormKey, *forms);
    return result;
}

QList<std::shared_ptr<TMXMacroInfo>> TMXSNMPDeviceInfo::getMacroInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getMacroInfo();
}

QList<std::shared_ptr<TMXFontInfo>> TMXSNMPDeviceInfo::getFontInfo(const QString& ipAddress)
{
    return TMXNetworkDeviceJobs(ipAddress).getFontInfo();
}

bool TMXSNMPDeviceInfo::setEnableMacro(bool enable, const QString& IPAddress, int macroID)
{
    return TMXNetworkDeviceJobs(IPAddress).setEnableMacro(enable, macroID);
}

bool TMXSNMPDeviceInfo::deletePSFontForm(
    const QStringList& fonts, const QStringList& forms, const QString& IPAddress)
{
    return TMXNetworkDeviceJobs(IPAddress).deletePSFontForm(fonts, forms);
}

bool TMXSNMPDeviceInfo::deleteFontMacro(
    const QList<int>& ids, const QString& IPAddress, const QVariantMap& commands)
{
    return TMXNetworkDeviceJobs(IPAddress).deleteFontMacro(ids, commands);
}

void TMXSNMPDeviceInfo::printList(const QString& ipAddress, const QByteArray& command)
{
    // No result comes back, so a caller can't learn from this call whether the list was printed.
    TMXNetworkDeviceJobs(ipAddress).printList(command);
}

void TMXSNMPDeviceInfo::resetStorageInformation(const QString& ipAddress)
{
    TMXNetworkDeviceJobs(ipAddress).resetStorageInformation();
}

bool TMXSNMPDeviceInfo::writeToDevice(
    const QString& ipAddress, const QString& filePath, const QByteArray& header)
{
    return TMXNetworkDeviceJobs(ipAddress).writeToDevice(filePath, header);
}

QByteArray TMXSNMPDeviceInfo::getDirectoryData(const QString& ipAddress, const _BookRequestData& bookData)
{
    return TMXNetworkDeviceJobs(ipAddress).getDirectoryData(bookData);
}

bool TMXSNMPDeviceInfo::setDirectoryData(
    const QString& ipAddress, const _BookRequestData& bookData, const QByteArray& dataBuffer)
{
    // The job's own result is passed on; nothing is retried here.
    return TMXNetworkDeviceJobs(ipAddress).setDirectoryData(bookData, dataBuffer);
}
