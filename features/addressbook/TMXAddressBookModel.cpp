/*
 * Turns an address-book page of the settings XML into request blocks and a record layout, reads
 * the device's book through them, and packs an edited book back into the same layout.
 * assignXMLElement fills the books and flags; initUserBasedAddressBookData then fetches the bytes
 * over USB or the network, and decodeBook cuts them into entries. Writing goes the other way, from
 * encodeBook to the device call. Both directions share the metadata sizes and the test in
 * isDescriptionUsable, so the description must be parsed before either, and a change to the field
 * order has to be made in both.
 */
#include "features/addressbook/TMXAddressBookModel.h"

#include "app/shell/TMXHexConversion.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "settings/document/TMXSettingsConstants.h"

#include <algorithm>
#include <cstring>

using namespace TMXFeature;

namespace {

// A missing, unreadable, zero or negative value gives 0, and one above UINT32_MAX is capped rather
// than wrapped. Later code takes a field size of 0 to mean that the record has no such field.
uint32_t unsignedAttribute(const TMXXMLElement& element, QLatin1String name)
{
    bool ok = false;
    const qlonglong value = element.attribute(name).trimmed().toLongLong(&ok);
    return ok && value > 0 ? uint32_t(std::min<qlonglong>(value, UINT32_MAX)) : 0;
}

uint8_t byteAttribute(const TMXXMLElement& element, QLatin1String name)
{
    uint8_t byte = 0;
    if (element.hasAttribute(name))
        convertByteStringToBinary(element.attribute(name), std::span<uint8_t>(&byte, 1));
    return byte;
}

bool isVendorAndProductKnown(const TMXPrinterInfo& info)
{
    return info.VID() != -1 && info.PID() != -1;
}

// Text of a record field: 8-bit characters up to the first zero byte; an empty field gives none.
QString textFromField(const uint8_t* field, uint32_t size)
{
    // A text that fills its field has no zero byte, so memchr finds nothing and the whole size is
    // the length; a 16-byte field holding three letters and then zeros gives 3.
    const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, size));
    const qsizetype length = end ? end - field : qsizetype(size);
    return length > 0 ? QString::fromLatin1(reinterpret_cast<const char*>(field), length) : QString();
}

} // namespace

TMXAddressBookModel::TMXAddressBookModel() = default;

void TMXAddressBookModel::installMaker()
{
    TMXAddressBookSettings::setMaker(
        [](const TMXXMLElement& page) -> std::shared_ptr<TMXAddressBookSettings> {
            return createFromElement(page, page.name());
        });
}

// With a printer selected, a failed or cancelled read gives null instead of a model. Without one,
// the description is parsed and the model comes back with no entries.
std::shared_ptr<TMXAddressBookModel> TMXAddressBookModel::createFromElement(
    const TMXXMLElement& element, const QString&)
{
    auto model = std::make_shared<TMXAddressBookModel>();
    model->assignXMLElement(element);
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (printer && !model->initUserBasedAddressBookData(*printer))
        return nullptr;
    return model;
}

// The books and flags are cleared first, so a second call keeps nothing of the earlier page. A
// user-based element of another TYPE leaves them cleared.
void TMXAddressBookModel::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    phoneBook = {};
    emailBook = {};
    userBasedAddressbook = {};
    m_isUserBasedAddressBook = m_isEmailBookAvailable = m_isSingleGroup = false;

    const TMXXMLElement userBased = element.firstChildElement(kUserbasedaddressbook);
    if (userBased.isNull()) {
        m_isEmailBookAvailable = true;
        parseBook(element, kPhonebook, phoneBook);
        parseBook(element, kEmailbook, emailBook);
        return;
    }
    if (userBased.attribute(TMXSettings::kTYPE) != kUSERBASEDADDRESSBOOK)
        return;
    m_isUserBasedAddressBook = true;
    parseBook(element, kUserbasedaddressbook, userBasedAddressbook);
    // Single-group mode rules out a separate e-mail book. Otherwise a missing attribute means that
    // the book is available, and it takes an explicit FALSE to turn it off.
    m_isSingleGroup = userBased.attribute(kSINGLEGROUP) == TMXSettings::kTRUE;
    m_isEmailBookAvailable = !m_isSingleGroup && userBased.attribute(kEmailBookAttribute) != TMXSettings::kFALSE;
}

void TMXAddressBookModel::parseBook(const TMXXMLElement& page, const QString& bookName, _BookData& book)
{
    const TMXXMLElement bookElement = page.firstChildElement(bookName);
    for (const TMXXMLElement& child : bookElement.childElements()) {
        if (child.name() == kGet) {
            fillPrinterRequestData(child, book.getData);
        } else if (child.name() == kSet) {
            fillPrinterRequestData(child, book.setData);
            auto metaData = std::make_shared<_EntryMetaData>();
            fillEntryMetaDataFromXmlElement(child, bookName, *metaData);
            book.setMetaData = metaData;
        }
    }
}

void TMXAddressBookModel::fillPrinterRequestData(
    const TMXXMLElement& request, _PrinterRequestData& requestData)
{
    for (const TMXXMLElement& child : request.childElements()) {
        const TMXXMLElement block = child.childElements().first();
        if (child.name() == kHostToPrinter)
            fillDataFromXmlElement(block, requestData.hostToPrinter);
        else if (child.name() == kPrinterToHost)
            fillDataFromXmlElement(block, requestData.printerToHost);
    }
    requestData.timeOutValue = request.attribute(kTimeoutValue).trimmed().toInt();
}

// Builds a block of HEADERSIZE zero bytes, capped at kMaximumRequestBlockSize, and lays the
// children's bytes in it one after another. SIZE, not the length of DATA, moves the offset, so a
// child without DATA leaves a gap of zeros. The mask in described has 1 where bytes were given:
// children of 2 bytes with DATA, 4 without and 2 with give 1 1 0 0 0 0 1 1. It stays empty when no
// child gives bytes.
void TMXAddressBookModel::fillDataFromXmlElement(const TMXXMLElement& block, _RawBinaryData& binaryData)
{
    binaryData = {};
    if (block.isNull() || !block.hasAttribute(kHEADERSIZE))
        return;
    const uint32_t length = std::min(unsignedAttribute(block, kHEADERSIZE), kMaximumRequestBlockSize);
    QByteArray bytes(qsizetype(length), '\0');
    QByteArray described;
    uint64_t offset = 0;
    for (const TMXXMLElement& child : block.childElements()) {
        // Past this test length - offset is above 0, so the span below stays within the block even
        // when the sizes add up to more than HEADERSIZE.
        if (offset >= length)
            break;
        auto* start = reinterpret_cast<uint8_t*>(bytes.data()) + offset;
        const size_t stated
            = convertByteStringToBinary(child.attribute(kDATA), std::span<uint8_t>(start, length - offset));
        // A reply is checked against the bytes its description states.
        if (child.hasAttribute(kDATA) && stated > 0) {
            described.resize(bytes.size(), '\0');
            described.replace(qsizetype(offset), qsizetype(stated), QByteArray(qsizetype(stated), '\1'));
        }
        offset += unsignedAttribute(child, kSIZE);
    }
    binaryData.dataPtr = bytes;
    binaryData.length = length;
    binaryData.described = described;
}

void TMXAddressBookModel::fillEntryMetaDataFromXmlElement(
    const TMXXMLElement& set, const QString& bookName, _EntryMetaData& metaData)
{
    const TMXXMLElement description
        = set.firstChildElement(kHostToPrinter).firstChildElement(bookName + kDataSuffix);
    if (description.isNull())
        return;
    metaData.totalEntry = unsignedAttribute(description, kTOTALENTRY);
    metaData.individualStartIndex = unsignedAttribute(description, QLatin1String("INDIVIDUALSTARTINDEX"));
    metaData.faxGroupStartIndex = unsignedAttribute(description, QLatin1String("FAXGROUPSTARTINDEX"));
    metaData.emailGroupStartIndex = unsignedAttribute(description, QLatin1String("EMAILGROUPSTARTINDEX"));
    metaData.singleGroupStartIndex = unsignedAttribute(description, QLatin1String("SINGLEGROUPSTARTINDEX"));
    metaData.individualStartEntry = unsignedAttribute(description, QLatin1String("INDIVIDUALSTARTENTRY"));
    metaData.faxGroupStartEntry = unsignedAttribute(description, QLatin1String("FAXGROUPSTARTENTRY"));
    metaData.emailGroupStartEntry = unsignedAttribute(description, QLatin1String("EMAILGROUPSTARTENTRY"));
    metaData.singleGroupStartEntry = unsignedAttribute(description, QLatin1String("SINGLEGROUPSTARTENTRY"));
    metaData.individualCount = unsignedAttribute(description, QLatin1String("NOINDIVIDUAL"));
    metaData.faxGroupCount = unsignedAttribute(description, QLatin1String("NOFAXGROUP"));
    metaData.emailGroupCount = unsignedAttribute(description, QLatin1String("NOEMAILGROUP"));
    metaData.singleGroupCount = unsignedAttribute(description, QLatin1String("NOSINGLEGROUP"));
    metaData.emailGroupMemberLimit = unsignedAttribute(description, kEMAILGROUPMEMBERS);
    metaData.singleGroupMemberLimit = unsignedAttribute(description, kSINGLEGROUPMEMBERS);

    const TMXXMLElement entryNumber = description.firstChildElement(kEntryNumber);
    metaData.entryNumberSize = unsignedAttribute(entryNumber, kSIZE);
    metaData.entryNumberMin = unsignedAttribute(entryNumber, TMXSettings::kMIN);
    metaData.entryNumberMax = unsignedAttribute(entryNumber, TMXSettings::kMAX);
    const TMXXMLElement groupFlag = description.firstChildElement(kGroupFlag);
    metaData.groupFlagSize = unsignedAttribute(groupFlag, kSIZE);
    metaData.noGroupData = byteAttribute(groupFlag, kNOGROUPDATA);
    metaData.faxGroupData = byteAttribute(groupFlag, kFAXGROUPDATA);
    metaData.emailGroupData = byteAttribute(groupFlag, kEMAILGROUPDATA);
    metaData.spareGroupData = 0;
    const TMXXMLElement busyFlag = description.firstChildElement(kBusyFlag);
    metaData.busyFlagSize = unsignedAttribute(busyFlag, kSIZE);
    metaData.busyData = byteAttribute(busyFlag, kBUSYDATA);
    metaData.noBusyData = byteAttribute(busyFlag, kNOBUSYDATA);
    metaData.nameSize = unsignedAttribute(description.firstChildElement(kName), kSIZE);
    metaData.phoneNumberSize = unsignedAttribute(description.firstChildElement(kPhoneNumber), kSIZE);
    metaData.emailAddressSize = unsignedAttribute(description.firstChildElement(kEmailAddress), kSIZE);
}

// Adds the six field sizes in 64 bits and caps the sum. Sizes of 2, 1, 1, 16, 20 and 60 give a
// record of 100 bytes.
uint32_t TMXAddressBookModel::getEntrySize() const
{
    const _EntryMetaData* m = getMetaData();
    if (!m)
        return 0;
    const uint64_t size = uint64_t(m->entryNumberSize) + m->groupFlagSize + m->busyFlagSize + m->nameSize
        + m->phoneNumberSize + m->emailAddressSize;
    return uint32_t(std::min<uint64_t>(size, UINT32_MAX));
}

// The member bitmap of a group takes the place of the e-mail address, so it starts after the other
// five fields: with 2, 1, 1, 16 and 20 bytes, at offset 40.
uint32_t TMXAddressBookModel::getGroupEntryStartIndex() const
{
    const _EntryMetaData* m = getMetaData();
    if (!m)
        return 0;
    const uint64_t offset = uint64_t(m->entryNumberSize) + m->groupFlagSize + m->busyFlagSize + m->nameSize
        + m->phoneNumberSize;
    return uint32_t(std::min<uint64_t>(offset, UINT32_MAX));
}

// Guards the pointer arithmetic of decoding and encoding, which rely on it for the record bounds.
// The bitmap needs one byte for eight individuals, rounded up: 200 take (200 + 7) / 8 = 25 bytes,
// so a bitmap that starts at 40 ends at 65, inside a 100-byte record.
bool TMXAddressBookModel::isDescriptionUsable() const
{
    const _EntryMetaData* m = getMetaData();
    if (!m || m->totalEntry == 0)
        return false;
    const uint64_t entrySize = uint64_t(m->entryNumberSize) + m->groupFlagSize + m->busyFlagSize
        + m->nameSize + m->phoneNumberSize + m->emailAddressSize;
    const uint64_t bitmapEnd = getGroupEntryStartIndex() + (uint64_t(m->individualCount) + 7) / 8;
    // The entry number always takes the record's first two bytes.
    return entrySize >= 2 && entrySize <= kMaximumBookSize && bitmapEnd <= entrySize
        && entrySize * m->totalEntry <= kMaximumBookSize;
}

// Picks the request of the user-based book or the phone book, but stores the entries in
// userBasedAddressbook in both cases. USB needs both ids; without them, or without printer
// information, nothing is asked and the read counts as failed.
bool TMXAddressBookModel::initUserBasedAddressBookData(const TMXPrinter& printer)
{
    const _BookData& book = m_isUserBasedAddressBook ? userBasedAddressbook : phoneBook;
    QByteArray data;
    const auto& info = printer.printerInfo();
    const bool isUSB = printer.deviceConfig() && printer.deviceConfig()->isUSB();
    if (info && (!isUSB || isVendorAndProductKnown(*info))) {
        // A device may take its time-out (20 s) to answer: the window stays alive and the user can cancel,
        // which counts as a failed read. The worker reads from copies, as a cancelled wait leaves it running.
        data = TMXShellServices::waitModal(nullptr,
            [isUSB, vid = info->VID(), pid = info->PID(), serial = info->serialNumber(),
                address = info->primaryIPAddress(), request = static_cast<const _BookRequestData&>(book)] {
                return isUSB ? TMXUSBIOManager::getDirectoryData(vid, pid, request, serial)
                             : TMXSNMPDeviceInfo::getDirectoryData(address, request);
            }).value_or(QByteArray());
    }
    // Old entries go before the result is looked at, so a failed read leaves an empty book and not
    // the earlier one.
    userBasedAddressbook.entries.clear();
    if (data.isEmpty())
        return false;
    std::optional<TMXAddressbookEntryArray> entries = decodeBook(data);
    if (!entries)
        return false;
    userBasedAddressbook.entries = *entries;
    return true;
}

// A short reply is refused as a whole: 300 records of 100 bytes need 30000. Bytes beyond that are
// ignored.
std::optional<TMXAddressbookEntryArray> TMXAddressBookModel::decodeBook(const QByteArray& bytes) const
{
    if (!isDescriptionUsable())
        return std::nullopt;
    const uint32_t entrySize = getEntrySize();
    const uint32_t total = getMetaData()->totalEntry;
    if (uint64_t(bytes.size()) < uint64_t(entrySize) * total)
        return std::nullopt;
    TMXAddressbookEntryArray entries;
    entries.reserve(total);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (uint32_t p = 0; p < total; ++p)
        entries.append(getEntryFromBytes(data + uint64_t(p) * entrySize));
    return entries;
}

// Expects metadata and a full record, which decodeBook has checked. Fields follow one another in a
// fixed order, and a field of size 0 is skipped without moving the pointer.
std::shared_ptr<TMXAddressbookEntry> TMXAddressBookModel::getEntryFromBytes(const uint8_t* record) const
{
    const _EntryMetaData& m = *getMetaData();
    auto entry = std::make_shared<TMXAddressbookEntry>();
    const uint8_t* field = record;
    if (m.entryNumberSize != 0) {
        // High byte first: 0x01 0x2C gives 1 * 256 + 44 = 300.
        entry->setEntryNumber(field[0] * 256 + field[1]);
        field += m.entryNumberSize;
    }
    if (m.groupFlagSize != 0) {
        entry->setGroupFlag(field[0]);
        field += m.groupFlagSize;
    }
    if (m.busyFlagSize != 0) {
        entry->setBusyFlag(field[0]);
        field += m.busyFlagSize;
    }
    if (m.nameSize != 0) {
        entry->setName(textFromField(field, m.nameSize));
        field += m.nameSize;
    }
    if (m.phoneNumberSize != 0) {
        entry->setPhoneNumber(textFromField(field, m.phoneNumberSize));
        field += m.phoneNumberSize;
    }
    if (m.emailAddressSize != 0)
        entry->setEmailAddress(textFromField(field, m.emailAddressSize));
    // The group flag decides whether the bytes after the phone number are read as a bitmap. Single
    // groups are covered too, as encodeBook writes them with the fax-group flag.
    if (entry->groupFlag() == m.faxGroupData || entry->groupFlag() == m.emailGroupData) {
        entry->setGroupEntries(std::make_shared<QStringList>(
            getGroupEntriesFromBytes(record + getGroupEntryStartIndex(), m.individualCount)));
    }
    return entry;
}

// Bits run from the highest down: item 10 is in byte 10 / 8 = 1 under the mask 0x80 >> 2 = 0x20.
QStringList TMXAddressBookModel::getGroupEntriesFromBytes(const uint8_t* bytes, uint32_t numberItems)
{
    QStringList marks;
    marks.reserve(numberItems);
    for (uint32_t i = 0; i < numberItems; ++i)
        marks.append(bytes[i / 8] & (0x80 >> (i % 8)) ? QStringLiteral("1") : QStringLiteral("0"));
    return marks;
}

// Sets bits but clears none, so the target has to be zero beforehand; encodeBook's zero-filled
// buffer sees to that. The caller limits the list to what the bitmap holds.
void TMXAddressBookModel::fillBytesFromGroupEntries(uint8_t* bytes, const QStringList& groupEntries)
{
    for (qsizetype i = 0; i < groupEntries.size(); ++i) {
        if (groupEntries.at(i) == QLatin1String("1"))
            bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
    }
}

// The slot's position decides what kind of record is written, through the start and count of the
// ranges; the entry's own group flag is not consulted. A null entry or a slot outside the ranges
// stays a record of zeros. The list must have exactly totalEntry items for the positions to fit.
std::optional<QByteArray> TMXAddressBookModel::encodeBook(const TMXAddressbookEntryArray& entries) const
{
    if (!isDescriptionUsable())
        return std::nullopt;
    const _EntryMetaData& m = *getMetaData();
    if (uint64_t(entries.size()) != m.totalEntry)
        return std::nullopt;
    // A text the records cannot hold would be stored as another: such a book is not written.
    for (const auto& entry : entries) {
        if (entry
            && (unstorableCharacter(entry->name()) || unstorableCharacter(entry->phoneNumber())
                || unstorableCharacter(entry->emailAddress())))
            return std::nullopt;
    }
    const uint32_t entrySize = getEntrySize();
    QByteArray buffer(qsizetype(entrySize) * m.totalEntry, '\0');
    auto* data = reinterpret_cast<uint8_t*>(buffer.data());
    auto encodeRange = [&](uint32_t start, uint32_t count, uint8_t kind) {
        // A range that runs past the book is cut: start 290 and count 20 in a book of 300 write
        // slots 290 to 299.
        for (uint64_t p = start; p < uint64_t(start) + count && p < m.totalEntry; ++p) {
            if (const auto& entry = entries.at(qsizetype(p)))
                writeEntryData(data + p * entrySize, *entry, kind);
        }
    };
    encodeRange(m.individualStartEntry, m.individualCount, m.noGroupData);
    if (!m_isSingleGroup) {
        encodeRange(m.faxGroupStartEntry, m.faxGroupCount, m.faxGroupData);
        encodeRange(m.emailGroupStartEntry, m.emailGroupCount, m.emailGroupData);
    } else {
        encodeRange(m.singleGroupStartEntry, m.singleGroupCount, m.faxGroupData);
    }
    return buffer;
}

// The number is written high byte first, 300 as 0x01 0x2C, the reverse of getEntryFromBytes. The
// busy flag goes out as not busy whatever was read.
void TMXAddressBookModel::writeEntryData(
    uint8_t* record, const TMXAddressbookEntry& entry, uint8_t groupFlag) const
{
    const _EntryMetaData& m = *getMetaData();
    record[0] = uint8_t((entry.entryNumber() >> 8) & 0xFF);
    record[1] = uint8_t(entry.entryNumber() & 0xFF);
    uint8_t* field = record + m.entryNumberSize;
    if (m.groupFlagSize != 0)
        field[0] = groupFlag;
    field += m.groupFlagSize;
    if (m.busyFlagSize != 0)
        field[0] = m.noBusyData;
    field += m.busyFlagSize;
    copyStringToBuffer(field, m.nameSize, entry.name());
    field += m.nameSize;
    // A group record keeps its phone number field as zeros and carries the bitmap where an
    // individual has its e-mail address.
    if (groupFlag == m.noGroupData) {
        copyStringToBuffer(field, m.phoneNumberSize, entry.phoneNumber());
        copyStringToBuffer(field + m.phoneNumberSize, m.emailAddressSize, entry.emailAddress());
    } else if (entry.groupEntries()) {
        // Marks beyond the individuals would run past the bitmap.
        fillBytesFromGroupEntries(
            record + getGroupEntryStartIndex(), entry.groupEntries()->mid(0, qsizetype(m.individualCount)));
    }
}

void TMXAddressBookModel::copyStringToBuffer(uint8_t* buffer, uint32_t size, const QString& text)
{
    // The device's text is 8-bit Latin-1; encodeBook refused any text beyond it.
    const QByteArray bytes = text.toLatin1();
    // A longer text is cut at the field size, leaving no zero byte; textFromField reads such a
    // field to its end.
    std::memcpy(buffer, bytes.constData(), std::min<size_t>(size, size_t(bytes.size())));
}

// Returns the first character above 0xFF: U+00E9 fits, U+20AC does not. Working in UCS-4 reports a
// surrogate pair as one character instead of a half.
std::optional<QString> TMXAddressBookModel::unstorableCharacter(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c > 0xFF)
            return QString::fromUcs4(&c, 1);
    }
    return std::nullopt;
}

// Unpacks the variants and fails before anything is sent if one of them is not an entry. The
// printer argument is not used; the other overload writes to the selected printer.
bool TMXAddressBookModel::setUserBasedAddressBookDataToPrinter(const QVariantList& entries, TMXPrinter&)
{
    TMXAddressbookEntryArray array;
    for (const QVariant& value : entries) {
        if (!value.canConvert<std::shared_ptr<TMXAddressbookEntry>>())
            return false;
        array.append(value.value<std::shared_ptr<TMXAddressbookEntry>>());
    }
    return setUserBasedAddressBookDataToPrinter(array);
}

// Writes the whole book in one go and waits modally. Clearing m_downloadSuccess first makes the
// early returns report failure, and a cancelled wait does too, although the worker may still
// finish its write. The model's own entries are not replaced by the ones sent.
bool TMXAddressBookModel::setUserBasedAddressBookDataToPrinter(const TMXAddressbookEntryArray& entries)
{
    m_downloadSuccess = false;
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    const std::optional<QByteArray> buffer = encodeBook(entries);
    if (!printer || !buffer || !printer->printerInfo())
        return false;
    const TMXPrinterInfo& info = *printer->printerInfo();
    const bool isUSB = printer->deviceConfig() && printer->deviceConfig()->isUSB();
    if (isUSB && !isVendorAndProductKnown(info))
        return false;
    // The worker writes from copies: a wait the user cancelled leaves it running past the model.
    const bool success = TMXShellServices::waitModal(nullptr,
        [isUSB, vid = info.VID(), pid = info.PID(), serial = info.serialNumber(),
            address = info.primaryIPAddress(), book = userBasedAddressbook, bytes = *buffer] {
            return isUSB ? TMXUSBIOManager::setDirectoryData(vid, pid, book, bytes, serial)
                         : TMXSNMPDeviceInfo::setDirectoryData(address, book, bytes);
        }).value_or(false);
    m_downloadSuccess = success;
    return success;
}
