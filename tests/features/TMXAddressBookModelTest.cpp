/*
 * Checks the address-book model at three depths: reading the device's description, converting
 * records to and from bytes, and moving a whole book over the network or USB. The first two work
 * on bytes from the fixture alone. The device tests select a printer in the shared data model, let
 * the model read the book from a simulated device, change entries and compare what was written
 * byte for byte. The selection is global, so the tests that set it clear it again.
 */
#include "tests/features/AddressBookFixture.h"

#include "tests/support/FakeUSBBackend.h"
#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"
#include "tests/support/WaitScaledClock.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace addressbookfixture;
using namespace nexolt::testsupport;

namespace {

// Group membership as the model keeps it: one "0" or "1" per individual. marks({0, 1}, 4) gives 1,
// 1, 0, 0; an index must be below count.
QStringList marks(std::initializer_list<int> ones, int count)
{
    QStringList result(count, QStringLiteral("0"));
    for (int one : ones)
        result[one] = QStringLiteral("1");
    return result;
}

} // namespace

TEST(AddressBookDescription, FlagsFollowTheBookElement)
{
    struct Case
    {
        const char* attributes;
        bool userBased;
        bool singleGroup;
        bool emailBook;
    };
    // The cases show two rules: a missing EmailBook counts as available, and SINGLEGROUP="TRUE"
    // rules out an e-mail book even where EmailBook says TRUE.
    const Case cases[] = {
        {"SINGLEGROUP=\"TRUE\" EmailBook=\"TRUE\"", true, true, false},
        {"", true, false, true},
        {"EmailBook=\"FALSE\"", true, false, false},
        {"SINGLEGROUP=\"FALSE\" EmailBook=\"TRUE\"", true, false, true},
    };
    for (const Case& c : cases) {
        const auto model = parsedModel(pageXml(QString::fromLatin1(c.attributes)));
        EXPECT_EQ(model->isUserBasedAddressBook(), c.userBased) << c.attributes;
        EXPECT_EQ(model->isSingleGroup(), c.singleGroup) << c.attributes;
        EXPECT_EQ(model->isEmailBookAvailable(), c.emailBook) << c.attributes;
    }

    QByteArray otherType = pageXml();
    // Only the type differs from the default page, yet nothing else is taken from it: no flags, no
    // metadata and an empty read request.
    otherType.replace("TYPE=\"USERBASEDADDRESSBOOK\"", "TYPE=\"PLAIN\"");
    const auto other = parsedModel(otherType);
    EXPECT_FALSE(other->isUserBasedAddressBook() || other->isSingleGroup() || other->isEmailBookAvailable());
    EXPECT_EQ(other->getMetaData(), nullptr);
    EXPECT_EQ(other->userBasedAddressbook.getData.hostToPrinter.length, 0u);
}

TEST(AddressBookDescription, TemplatesAndRecordLayoutAreRead)
{
    const auto model = parsedModel();
    const _BookData& book = model->userBasedAddressbook;
    EXPECT_EQ(
        book.getData.hostToPrinter.dataPtr, QByteArray::fromStdString(AddressBookStore::readRequest()));
    EXPECT_EQ(book.getData.printerToHost.length, 16u);
    // The reply headers' stated bytes are known, so that a reply can be checked against them.
    EXPECT_EQ(book.setData.printerToHost.dataPtr, QByteArray("ABOOK").leftJustified(16, '\0'));
    // One byte per header byte: 1 where the description states a value, 0 where it may vary. ABOOK
    // fills the first 5 of 16.
    EXPECT_EQ(book.setData.printerToHost.described, QByteArray(5, '\1') + QByteArray(11, '\0'));
    EXPECT_EQ(book.getData.printerToHost.described, book.setData.printerToHost.described);
    EXPECT_EQ(book.getData.timeOutValue, 5000);
    EXPECT_EQ(book.setData.timeOutValue, 0);
    EXPECT_EQ(
        book.setData.hostToPrinter.dataPtr, QByteArray::fromStdString(AddressBookStore::writeRequest()));

    const _EntryMetaData* m = model->getMetaData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->totalEntry, 32u);
    EXPECT_EQ(m->faxGroupStartEntry, 20u);
    EXPECT_EQ(m->emailGroupCount, 6u);
    EXPECT_EQ(m->faxGroupData, 1);
    EXPECT_EQ(m->emailGroupData, 2);
    EXPECT_EQ(m->emailGroupMemberLimit, 2u);
    EXPECT_EQ(model->getEntrySize(), 128u);
    EXPECT_EQ(model->getGroupEntryStartIndex(), 48u);
}

TEST(AddressBookDescription, BlocksKeepOnlyTheBytesInsideTheirHeaderSize)
{
    const TMXXMLElement block
        = TMXXMLElement::parseDocument("<B HEADERSIZE=\"4\"><A SIZE=\"3\" DATA=\"[0a][0B][0c]\"/><C "
                                       "SIZE=\"3\" DATA=\"[01][02][03]\"/></B>");
    _RawBinaryData data;
    TMXAddressBookModel::fillDataFromXmlElement(block, data);
    // The two parts hold 6 bytes but the header is 4, so the second part gives only its first
    // byte, 01.
    EXPECT_EQ(data.length, 4u);
    EXPECT_EQ(data.dataPtr, QByteArray::fromHex("0a0b0c01"));

    // The same data is passed again to show that an element without a size clears what was there.
    TMXAddressBookModel::fillDataFromXmlElement(TMXXMLElement::parseDocument("<B/>"), data);
    EXPECT_EQ(data.length, 0u);
    EXPECT_TRUE(data.dataPtr.isEmpty());
}

TEST(AddressBookRecords, DecodingAndEncodingEdgeCases)
{
    const auto model = parsedModel();
    std::string bytes = deviceBook();
    putRecord(bytes, 3, 0, std::string(24, 'N'), "1", "");
    // The entry number is the first two bytes, high byte first: 01 02 reads as 1 * 256 + 2 = 258.
    bytes[3 * kEntrySize] = 0x01;
    bytes[3 * kEntrySize + 1] = 0x02;
    const auto entries = model->decodeBook(QByteArray::fromStdString(bytes));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), kTotal);

    EXPECT_EQ(entries->at(3)->entryNumber(), 258);
    EXPECT_EQ(entries->at(3)->name(), QString(24, 'N'));
    EXPECT_EQ(entries->at(0)->groupEntries(), nullptr);
    EXPECT_EQ(*entries->at(20)->groupEntries(), marks({0, 1}, 20));
    EXPECT_EQ(*entries->at(26)->groupEntries(), marks({2}, 20));
    EXPECT_EQ(entries->at(26)->getGroupEntryCount(), 1);
    EXPECT_TRUE(entries->at(1)->emailAddress().isNull());

    // What was read is written back byte for byte.
    EXPECT_EQ(model->encodeBook(*entries)->toStdString(), bytes);

    // A longer name is cut to its field; members 0 and 8 of a group give 80 80.
    entries->at(4)->setName(QString(30, 'x'));
    entries->at(21)->setGroupEntries(std::make_shared<QStringList>(marks({0, 8}, 20)));
    const QByteArray written = *model->encodeBook(*entries);
    EXPECT_EQ(written.mid(4 * kEntrySize + kNameOffset, 25), QByteArray(24, 'x') + '\0');
    // Twenty members take three bytes. Member 8 is the top bit of the second, and the third, for
    // members 16 to 19, is zero.
    EXPECT_EQ(written.mid(21 * kEntrySize + kEmailOffset, 3), QByteArray::fromHex("808000"));
    EXPECT_EQ(written.at(21 * kEntrySize + 2), 1);

    // A short reply and a book that was not read whole are refused, never read or written past.
    EXPECT_FALSE(model->decodeBook(QByteArray::fromStdString(bytes).left(4095)));
    EXPECT_FALSE(model->encodeBook(entries->mid(0, 31)));

    // Latin-1 text is written as it stands; text the 8-bit records cannot hold is not written as another.
    entries->at(4)->setName(QString::fromUtf8("Jos\u00e9"));
    // The length is given because the literal holds a zero byte, the end of the name, that must be
    // compared too.
    EXPECT_EQ(model->encodeBook(*entries)->mid(4 * kEntrySize + kNameOffset, 5), QByteArray("Jos\xe9\0", 5));
    entries->at(4)->setEmailAddress(QString::fromUtf8("\u0142@example.com"));
    // U+0142 has no Latin-1 byte; one such character refuses the whole book, not just its entry.
    EXPECT_FALSE(model->encodeBook(*entries));
    // The first one found is reported. Latin-1 ends at U+00FF, so that character still fits.
    EXPECT_EQ(TMXAddressBookModel::unstorableCharacter(QString::fromUtf8("ab\u0161\u0142")),
        QString::fromUtf8("\u0161"));
    EXPECT_EQ(TMXAddressBookModel::unstorableCharacter(QString::fromUtf8("\u00ff")), std::nullopt);
}

TEST(AddressBookRecords, SingleGroupBooksWriteGroupsWithTheFaxKind)
{
    const auto model = parsedModel(pageXml("SINGLEGROUP=\"TRUE\" EmailBook=\"TRUE\""));
    const auto entries = model->decodeBook(QByteArray::fromStdString(deviceBook()));
    ASSERT_TRUE(entries);
    const QByteArray written = *model->encodeBook(*entries);
    // The device's e-mail groups at 26 to 31 came in with kind 2 and go out as 1, like the fax
    // groups.
    for (int p = 20; p < kTotal; ++p)
        EXPECT_EQ(written.at(p * kEntrySize + 2), 1) << p;
}

TEST(AddressBookRecords, DescriptionsThatCannotHoldTheirRecordsAreRefused)
{
    const char* broken[] = {
        "TOTALENTRY=\"0\"",          // no records
        "NOINDIVIDUAL=\"700\"",      // member bitmap beyond the record
        "TOTALENTRY=\"4000000000\"", // beyond what a book may hold
    };
    for (const char* attributes : broken) {
        QByteArray xml = pageXml();
        const QByteArray name = QByteArray(attributes).left(QByteArray(attributes).indexOf('='));
        // The leading space keeps a longer attribute name with the same ending from matching. In
        // the second case NOINDIVIDUAL="20" becomes 700, which needs 88 bytes of member bits.
        xml.replace(QByteArray(" " + name + "=\"").append(name == "TOTALENTRY" ? "32\"" : "20\""),
            QByteArray(" ") + attributes);
        const auto model = parsedModel(xml);
        EXPECT_FALSE(model->decodeBook(QByteArray::fromStdString(deviceBook()))) << attributes;
    }
}

// Puts the fixture's book on a simulated device and selects a printer with its address, so that
// calls naming no printer reach that device. The device has to be declared before the printer,
// whose address is taken from it.
class AddressBookDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_device.addressBook().setBook(deviceBook());
        TMXDataModel::sharedDataModel().setSelectedPrinter(m_printer);
    }
    void TearDown() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = networkPrinter(QString::fromStdString(m_device.address()));
};

TEST_F(AddressBookDeviceTest, TheBookIsReadEditedAndWrittenBack)
{
    SkipClock clock;
    ScopedClock installed(clock);
    const auto model = TMXAddressBookModel::createFromElement(TMXXMLElement::parseDocument(pageXml()), {});
    ASSERT_TRUE(model);
    // A reference to the model's own entries, groups included, so an index here is the record's
    // position in the book.
    TMXAddressbookEntryArray& entries = model->getIndividualEntries();
    ASSERT_EQ(entries.size(), kTotal);
    EXPECT_EQ(entries.at(0)->name(), "Alice Abc");

    entries.at(5)->setName("Dave");
    entries.at(5)->setPhoneNumber("555");
    entries.at(5)->setEmailAddress(QString::fromUtf8("d\xc3\xa9@example.com"));
    entries.at(27)->setName("Night");
    entries.at(27)->setGroupEntries(std::make_shared<QStringList>(marks({5}, 20)));
    QVariantList asVariants;
    for (const auto& entry : entries)
        asVariants.append(QVariant::fromValue(entry));
    EXPECT_TRUE(model->setUserBasedAddressBookDataToPrinter(asVariants, *m_printer));

    std::string expected = deviceBook();
    putRecord(expected, 5, 0, "Dave", "555", "d\xe9@example.com");
    putRecord(expected, 27, 2, "Night");
    // Member 5 is the sixth bit from the top: 0x80 >> 5 = 0x04.
    expected[27 * kEntrySize + kEmailOffset] = 0x04;
    EXPECT_EQ(m_device.addressBook().book(), expected);
    // The read and the write are the two requests; the write sends the whole book behind its
    // header, not just the two changed records.
    ASSERT_TRUE(m_device.waitForAddressBookRequests(2));
    EXPECT_EQ(m_device.addressBookRequests().back(), AddressBookStore::writeRequest() + expected);

    // The device now reports result 1 for a write, and the model has to pass that on as a failure.
    m_device.addressBook().setWriteResult(1);
    EXPECT_FALSE(model->setUserBasedAddressBookDataToPrinter(entries));
}

TEST_F(AddressBookDeviceTest, AFailedReadLeavesNothingToWrite)
{
    m_device.addressBook().setDeclaredLength(100);
    EXPECT_FALSE(TMXAddressBookModel::createFromElement(TMXXMLElement::parseDocument(pageXml()), {}));

    const auto model = parsedModel();
    EXPECT_FALSE(model->initUserBasedAddressBookData(*m_printer));
    EXPECT_TRUE(model->getIndividualEntries().isEmpty());
    // With no entries there is no complete book to encode, so the write fails and the device keeps
    // its records.
    EXPECT_FALSE(model->setUserBasedAddressBookDataToPrinter(model->getIndividualEntries()));
    EXPECT_EQ(m_device.addressBook().book(), deviceBook());
}

TEST_F(AddressBookDeviceTest, WhileASilentDeviceIsReadTheWindowAnswersAndCancelEndsTheRead)
{
    m_device.setFault(9403, DeviceFault::silent());
    const auto model = parsedModel();
    // Runs only once the main thread takes events again, that is within the read.
    bool cancelled = false;
    // The read opens its own window, so the button is looked up by object name among the
    // application's widgets.
    QTimer::singleShot(0, [&cancelled] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* cancel = qobject_cast<QPushButton*>(widget);
                cancel && cancel->objectName() == "modalWaitCancel") {
                cancel->click();
                cancelled = true;
            }
    });
    EXPECT_FALSE(model->initUserBasedAddressBookData(*m_printer));
    // A read that failed for another reason would return false too; the flag shows that the cancel
    // button was there to click.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(model->getIndividualEntries().isEmpty());
}

TEST(AddressBookOverUSB, TheBookIsReadAndWrittenThroughTheBulkPipes)
{
    constexpr int kVendor = 0x0b7a;
    constexpr int kProduct = 0x4013;
    WaitScaledClock clock(1000);
    ScopedClock installed(clock);
    FakeUSBBackend backend;
    // Another printer of the model, attached first: only the serial number tells the two apart.
    const std::shared_ptr<FakeUSBPrinter> other = backend.attach(kVendor, kProduct, "SER-OTHER");
    const std::shared_ptr<FakeUSBPrinter> device = backend.attach(kVendor, kProduct, "SER-BOOK");
    auto printer = networkPrinter({});
    printer->deviceConfig()->setIsUSB(true);
    printer->printerInfo()->setVID(kVendor);
    printer->printerInfo()->setPID(kProduct);
    printer->printerInfo()->setSerialNumber("SER-BOOK");
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);

    const std::string book = deviceBook();
    // Replies begin with the mark the device's description states.
    const std::string mark = AddressBookStore::kReplyMark;
    // A 16-byte header comes first: the 5-byte mark, 7 filler bytes the description leaves open,
    // and the length, high byte first, 00 00 10 00 = 4096. The book follows.
    const std::string reply = mark + std::string(7, 'h') + std::string("\0\0\x10\0", 4) + book;
    device->queueBulkReply(FakeUSBPrinter::Bytes(reply.begin(), reply.end()));
    const auto model = parsedModel();
    ASSERT_TRUE(model->initUserBasedAddressBookData(*printer));
    EXPECT_EQ(model->getIndividualEntries().at(2)->name(), "Carol cAB");

    model->getIndividualEntries().at(2)->setName("Carol");
    // The mark and 11 filler bytes make the 16-byte header; the four zero bytes after it are the
    // result, zero for success.
    const std::string result = mark + std::string(11, 'r') + std::string(4, '\0');
    device->queueBulkReply(FakeUSBPrinter::Bytes(result.begin(), result.end()));
    EXPECT_TRUE(model->setUserBasedAddressBookDataToPrinter(model->getIndividualEntries()));
    std::string expected = book;
    putRecord(expected, 2, 0, "Carol", "", "carol@example.org");
    const FakeUSBPrinter::Bytes received = device->bulkReceived();
    EXPECT_EQ(std::string(received.begin(), received.end()),
        AddressBookStore::readRequest() + AddressBookStore::writeRequest() + expected);
    EXPECT_TRUE(other->bulkReceived().empty());

    // Without vendor or product id nothing is read or written.
    printer->printerInfo()->setVID(-1);
    EXPECT_FALSE(model->initUserBasedAddressBookData(*printer));
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
}
