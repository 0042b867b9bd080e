#pragma once

#include "features/addressbook/TMXAddressbookEntry.h"
#include "features/addressbook/_BookData.h"
#include "features/addressbook/_EntryMetaData.h"
#include "settings/document/TMXAddressBookSettings.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>

class TMXPrinter;

// The address-book page's model: reads the device's description of its book (request templates and record
// layout) from the page element, reads the whole book from the device and decodes it into entries, and
// encodes and writes the whole book back. The description and entries are main-thread data; the write's
// worker gets copies of what it sends while the main thread waits modally.
class TMXAddressBookModel : public TMXAddressBookSettings
{
public:
    TMXAddressBookModel();

    // The maker that the settings document calls for an address-book page; install it once at start.
    static void installMaker();
    // A model of the page; with a selected printer the book is read at once, and a failed read gives null.
    static std::shared_ptr<TMXAddressBookModel> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    void assignXMLElement(const TMXXMLElement& element) override;
    // Reads the book from the printer (network or USB) on a worker, in a modal wait that the user may cancel,
    // and decodes it into the entries. The entries are emptied first; false when the book could not be read
    // or decoded, or the user cancelled.
    bool initUserBasedAddressBookData(const TMXPrinter& printer);
    // Writes the entries to the data model's selected printer on a worker, in a modal wait that the user
    // may cancel and that ends at the device deadline; true when the device accepted the book.
    bool setUserBasedAddressBookDataToPrinter(const QVariantList& entries, TMXPrinter& printer) override;
    bool setUserBasedAddressBookDataToPrinter(const TMXAddressbookEntryArray& entries);

    const _EntryMetaData* getMetaData() const { return userBasedAddressbook.setMetaData.get(); }
    TMXAddressbookEntryArray& getIndividualEntries() { return userBasedAddressbook.entries; }

    bool isUserBasedAddressBook() const { return m_isUserBasedAddressBook; }
    void setIsUserBasedAddressBook(bool value) { m_isUserBasedAddressBook = value; }
    bool isEmailBookAvailable() const override { return m_isEmailBookAvailable; }
    void setIsEmailBookAvailable(bool value) { m_isEmailBookAvailable = value; }
    bool isSingleGroup() const override { return m_isSingleGroup; }
    void setIsSingleGroup(bool value) { m_isSingleGroup = value; }
    bool downloadSuccess() const { return m_downloadSuccess; }

    uint32_t getEntrySize() const;
    uint32_t getGroupEntryStartIndex() const;

    // The book's bytes for these entries; nothing when the description cannot encode them or the entries
    // do not cover every record (a write must never blank records that were not read).
    std::optional<QByteArray> encodeBook(const TMXAddressbookEntryArray& entries) const;
    // The entries of a book as the device sent it; nothing when it is shorter than the description says.
    std::optional<TMXAddressbookEntryArray> decodeBook(const QByteArray& bytes) const;

    _BookData phoneBook;
    _BookData emailBook;
    _BookData userBasedAddressbook;

    // The first character of the text that the book's 8-bit (Latin-1) records cannot hold, as text; nothing
    // when every one fits.
    static std::optional<QString> unstorableCharacter(const QString& text);

    // Internal steps, public for their tests.
    static void parseBook(const TMXXMLElement& page, const QString& bookName, _BookData& book);
    static void fillPrinterRequestData(const TMXXMLElement& request, _PrinterRequestData& requestData);
    static void fillDataFromXmlElement(const TMXXMLElement& block, _RawBinaryData& binaryData);
    static void fillEntryMetaDataFromXmlElement(
        const TMXXMLElement& set, const QString& bookName, _EntryMetaData& metaData);
    // Member marks from a bitmap, most significant bit first.
    static QStringList getGroupEntriesFromBytes(const uint8_t* bytes, uint32_t numberItems);
    static void fillBytesFromGroupEntries(uint8_t* bytes, const QStringList& groupEntries);

private:
    // The layout holds together: the record fits its fields, a group's member bitmap fits the record, and
    // the book fits in memory.
    bool isDescriptionUsable() const;
    std::shared_ptr<TMXAddressbookEntry> getEntryFromBytes(const uint8_t* record) const;
    void writeEntryData(uint8_t* record, const TMXAddressbookEntry& entry, uint8_t groupFlag) const;
    static void copyStringToBuffer(uint8_t* buffer, uint32_t size, const QString& text);

    bool m_isUserBasedAddressBook = false;
    bool m_isEmailBookAvailable = false;
    bool m_isSingleGroup = false;
    std::atomic<bool> m_downloadSuccess {false};
};
