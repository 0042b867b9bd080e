/*
 * Builds the description page, the record bytes and the printers that the address-book model tests
 * work on. pageXml() gives the description that parsedModel() feeds to a model, and deviceBook()
 * gives a matching book of records made with putRecord(). The layout constants come from
 * KorvaneDeviceDocuments, which also makes the page and the records, so the tests' byte offsets
 * follow the same layout.
 */
#pragma once

#include "features/addressbook/TMXAddressBookModel.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "settings/document/TMXXMLElement.h"
#include "tests/support/AddressBookStore.h"
#include "tests/support/KorvaneDeviceDocuments.h"

#include <QString>

#include <memory>
#include <string>

// The address-book page as the simulated device describes its book: 32 records of 128 bytes (4096, the
// smallest book the transport takes): 20 individuals, then 6 fax groups and 6 e-mail groups.
namespace addressbookfixture {

using nexolt::testsupport::KorvaneDeviceDocuments;
inline constexpr int kEntrySize = KorvaneDeviceDocuments::kAddressBookRecordSize;
inline constexpr int kTotal = KorvaneDeviceDocuments::kAddressBookRecords;
inline constexpr int kNameOffset = KorvaneDeviceDocuments::kAddressBookNameOffset;
inline constexpr int kPhoneOffset = KorvaneDeviceDocuments::kAddressBookPhoneOffset;
inline constexpr int kEmailOffset = KorvaneDeviceDocuments::kAddressBookEmailOffset;

inline QByteArray pageXml(const QString& bookAttributes = QStringLiteral("SINGLEGROUP=\"FALSE\""),
    const QString& descriptionExtra = {})
{
    return QByteArray::fromStdString(KorvaneDeviceDocuments::addressBookPage(
        bookAttributes.toStdString(), descriptionExtra.toStdString()));
}

// One record as the device stores it.
inline void putRecord(std::string& book, int position, int kind, const std::string& name,
    const std::string& phone = {}, const std::string& email = {})
{
    // Positions count records from 0: record 20 starts at byte 20 * 128 = 2560. The book must
    // already reach that far.
    book.replace(size_t(position) * kEntrySize, kEntrySize,
        KorvaneDeviceDocuments::addressBookRecord(position, kind, name, phone, email));
}

inline std::string deviceBook()
{
    std::string book(size_t(kTotal) * kEntrySize, '\0');
    for (int p = 0; p < kTotal; ++p)
        putRecord(book, p, p < 20 ? 0 : p < 26 ? 1 : 2, "");
    putRecord(book, 0, 0, "Alice Abc", "0123", "alice@example.com");
    putRecord(book, 1, 0, "Bob", "4567", "");
    putRecord(book, 2, 0, "Carol cAB", "", "carol@example.org");
    putRecord(book, 20, 1, "Sales");
    // A group keeps its members as bits where an individual has its e-mail address, highest bit
    // first: 0xC0 is members 0 and 1, Alice and Bob.
    book[20 * kEntrySize + kEmailOffset] = char(0xC0);
    putRecord(book, 26, 2, "Team");
    // 0x20 is the third bit from the top, member 2, Carol.
    book[26 * kEntrySize + kEmailOffset] = char(0x20);
    return book;
}

inline std::shared_ptr<TMXPrinter> networkPrinter(const QString& address)
{
    auto printer = std::make_shared<TMXPrinter>();
    printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setIpAddressArray({address});
    printer->setPrinterInfo(info);
    return printer;
}

// Reads the description only; the records come later, from decodeBook() or a printer.
inline std::shared_ptr<TMXAddressBookModel> parsedModel(const QByteArray& xml = pageXml())
{
    auto model = std::make_shared<TMXAddressBookModel>();
    model->assignXMLElement(TMXXMLElement::parseDocument(xml));
    return model;
}

} // namespace addressbookfixture
