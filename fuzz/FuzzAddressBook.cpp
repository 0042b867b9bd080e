// A device's address book as the model decodes it under a record layout the device describes, and the
// encoding of what was decoded. The first bytes choose the layout; the rest is the book.
#include "features/addressbook/TMXAddressBookModel.h"
#include "settings/document/TMXXMLElement.h"

#include <QByteArray>
#include <QString>

namespace {

constexpr size_t kLayoutBytes = 12;

QByteArray description(const uint8_t* b)
{
    return QStringLiteral(
        "<Directory><Userbasedaddressbook TYPE=\"USERBASEDADDRESSBOOK\" SINGLEGROUP=\"%1\">"
        "<Set><HostToPrinter><R HEADERSIZE=\"0\"/><UserbasedaddressbookData TOTALENTRY=\"%2\""
        " INDIVIDUALSTARTENTRY=\"%3\" NOINDIVIDUAL=\"%4\" FAXGROUPSTARTENTRY=\"%5\" NOFAXGROUP=\"%6\""
        " EMAILGROUPSTARTENTRY=\"%7\" NOEMAILGROUP=\"%8\" SINGLEGROUPSTARTENTRY=\"%5\" NOSINGLEGROUP=\"%6\">"
        "<EntryNumber SIZE=\"%9\"/><GroupFlag SIZE=\"1\" NOGROUPDATA=\"[00]\" FAXGROUPDATA=\"[01]\""
        " EMAILGROUPDATA=\"[02]\"/><BusyFlag SIZE=\"1\"/><Name SIZE=\"%10\"/><PhoneNumber SIZE=\"%11\"/>"
        "<EmailAddress SIZE=\"%12\"/></UserbasedaddressbookData></HostToPrinter></Set>"
        "</Userbasedaddressbook></Directory>")
        .arg(b[0] & 1 ? "TRUE" : "FALSE")
        .arg(b[1] % 64)
        .arg(b[2] % 64)
        .arg(b[3])
        .arg(b[4] % 64)
        .arg(b[5] % 64)
        .arg(b[6] % 64)
        .arg(b[7] % 64)
        .arg(b[8] % 4)
        .arg(b[9] % 40)
        .arg(b[10] % 40)
        .arg(b[11] % 80)
        .toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kLayoutBytes)
        return 0;
    TMXAddressBookModel model;
    model.assignXMLElement(TMXXMLElement::parseDocument(description(data)));
    // No copy: reading past the book is seen.
    const QByteArray book = QByteArray::fromRawData(
        reinterpret_cast<const char*>(data + kLayoutBytes), qsizetype(size - kLayoutBytes));
    if (const auto entries = model.decodeBook(book))
        model.encodeBook(*entries);
    return 0;
}
