#pragma once

#include "features/addressbook/TMXAddressBookModel.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "settings/document/TMXXMLElement.h"
#include "tests/support/AddressBookStore.h"

#include <QString>

#include <memory>
#include <string>

// The address-book page as the simulated device describes its book: 32 records of 128 bytes (4096, the
// smallest book the transport takes): 20 individuals, then 6 fax groups and 6 e-mail groups.
namespace addressbookfixture {

inline constexpr int kEntrySize = 128;
inline constexpr int kTotal = 32;
inline constexpr int kNameOffset = 4;
inline constexpr int kPhoneOffset = 28;
inline constexpr int kEmailOffset = 48;

inline QString hexBytes(const std::string& bytes)
{
    QString text;
    for (unsigned char c : bytes)
        text += QStringLiteral("[%1]").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

inline QByteArray pageXml(const QString& bookAttributes = QStringLiteral("SINGLEGROUP=\"FALSE\""),
    const QString& descriptionExtra = {})
{
    const QString get = hexBytes("ABOOK GET");
    const QString set = hexBytes("ABOOK SET");
    return QStringLiteral(
        "<Directory STRING=\"Directory\">"
        "<Userbasedaddressbook TYPE=\"USERBASEDADDRESSBOOK\" %1>"
        "<Get TimeoutValue=\"5000\"><HostToPrinter><Request HEADERSIZE=\"16\">"
        "<Verb SIZE=\"9\" DATA=\"%2\"/></Request></HostToPrinter>"
        "<PrinterToHost><Reply HEADERSIZE=\"16\"><Mark SIZE=\"5\" "
        "DATA=\"%5\"/></Reply></PrinterToHost></Get>"
        "<Set><HostToPrinter><Request HEADERSIZE=\"16\"><Verb SIZE=\"9\" DATA=\"%3\"/></Request>"
        "<UserbasedaddressbookData TOTALENTRY=\"32\" INDIVIDUALSTARTENTRY=\"0\" NOINDIVIDUAL=\"20\""
        " FAXGROUPSTARTENTRY=\"20\" NOFAXGROUP=\"6\" EMAILGROUPSTARTENTRY=\"26\" NOEMAILGROUP=\"6\""
        " SINGLEGROUPSTARTENTRY=\"20\" NOSINGLEGROUP=\"12\" EMAILGROUPMEMBERS=\"2\" "
        "SINGLEGROUPMEMBERS=\"4\" %4>"
        "<EntryNumber SIZE=\"2\" MIN=\"1\" MAX=\"32\"/>"
        "<GroupFlag SIZE=\"1\" NOGROUPDATA=\"[00]\" FAXGROUPDATA=\"[01]\" EMAILGROUPDATA=\"[02]\"/>"
        "<BusyFlag SIZE=\"1\" BUSYDATA=\"[01]\" NOBUSYDATA=\"[00]\"/>"
        "<Name SIZE=\"24\"/><PhoneNumber SIZE=\"20\"/><EmailAddress SIZE=\"80\"/>"
        "</UserbasedaddressbookData></HostToPrinter>"
        "<PrinterToHost><Reply HEADERSIZE=\"16\"><Mark SIZE=\"5\" "
        "DATA=\"%5\"/></Reply></PrinterToHost></Set>"
        "</Userbasedaddressbook></Directory>")
        .arg(bookAttributes, get, set, descriptionExtra,
            hexBytes(nexolt::testsupport::AddressBookStore::kReplyMark))
        .toUtf8();
}

// One record as the device stores it.
inline void putRecord(std::string& book, int position, int kind, const std::string& name,
    const std::string& phone = {}, const std::string& email = {})
{
    std::string record(kEntrySize, '\0');
    record[0] = char((position + 1) >> 8);
    record[1] = char((position + 1) & 0xFF);
    record[2] = char(kind);
    record.replace(kNameOffset, name.size(), name);
    record.replace(kPhoneOffset, phone.size(), phone);
    record.replace(kEmailOffset, email.size(), email);
    book.replace(size_t(position) * kEntrySize, kEntrySize, record);
}

// A book with empty slots numbered 1 to 32 of their kinds, three individuals, one fax group (members 0, 1)
// and one e-mail group (member 2).
inline std::string deviceBook()
{
    std::string book(size_t(kTotal) * kEntrySize, '\0');
    for (int p = 0; p < kTotal; ++p)
        putRecord(book, p, p < 20 ? 0 : p < 26 ? 1 : 2, "");
    putRecord(book, 0, 0, "Alice Abc", "0123", "alice@example.com");
    putRecord(book, 1, 0, "Bob", "4567", "");
    putRecord(book, 2, 0, "Carol cAB", "", "carol@example.org");
    putRecord(book, 20, 1, "Sales");
    book[20 * kEntrySize + kEmailOffset] = char(0xC0);
    putRecord(book, 26, 2, "Team");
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

inline std::shared_ptr<TMXAddressBookModel> parsedModel(const QByteArray& xml = pageXml())
{
    auto model = std::make_shared<TMXAddressBookModel>();
    model->assignXMLElement(TMXXMLElement::parseDocument(xml));
    return model;
}

} // namespace addressbookfixture
