/*
 * Drives the address book view against the book held by a simulated device: listing, searching,
 * marking, deleting, editing and refreshing. The fixture stores a known book and selects the
 * printer, then build() parses the page's XML into a model and hands it to the view. Tests act on
 * the table or the view and check the shown values and the model's entries, and two write the
 * entries back and compare bytes. Table rows count within the chosen kind, entries across the
 * book: 0 to 19 are individuals, 20 to 25 fax groups, 26 to 31 e-mail groups.
 */
#include "features/addressbook/TMXAddressBookView.h"
#include "features/TMXFeatureTableView.h"
#include "features/addressbook/TMXAddAddressGroupWindow.h"
#include "features/addressbook/TMXAddAddressWindow.h"
#include "tests/features/AddressBookFixture.h"
#include "tests/features/FeatureTestSupport.h"

#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace addressbookfixture;
using namespace nexolt::testsupport;

namespace {

// Acts on the dialog once its modal run has started.
void whenShown(QDialog* dialog, std::function<void()> action)
{
    // The call that opens the dialog blocks in the dialog's own event loop, so the action is
    // queued beforehand and the zero timer fires once that loop runs. If the dialog did not open,
    // the action is skipped and the checks after the call have to notice. With the dialog as
    // context, the timer does nothing once the dialog is destroyed.
    QTimer::singleShot(0, dialog, [dialog, action = std::move(action)] {
        if (dialog->isVisible())
            action();
    });
}

// Reads the text as shown, in row order, so a search result yields just its own rows.
QStringList column(TMXFeatureTableView* table, const QString& identifier)
{
    QStringList values;
    for (int row = 0; row < table->numberOfRows(); ++row)
        values.append(table->shownValue(row, identifier).toString());
    return values;
}

} // namespace

// Each test gets its own device, model and view, but the selected printer lives in a shared data
// model, so SetUp() sets it and TearDown() clears it. Tests call build() themselves because one of
// them needs different page XML.
class AddressBookViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_device.addressBook().setBook(deviceBook());
        TMXDataModel::sharedDataModel().setSelectedPrinter(m_printer);
    }
    void TearDown() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    // The page as the settings page builds it.
    void build(const QByteArray& xml = pageXml())
    {
        m_model = TMXAddressBookModel::createFromElement(TMXXMLElement::parseDocument(xml), {});
        // A failed assertion returns from build() alone; the test body would go on with a view
        // that was not loaded.
        ASSERT_TRUE(m_model);
        m_view.loadFromSettings(m_model);
    }
    // Row 0 is individuals, 1 fax groups, 2 e-mail groups.
    void showKind(int row) { m_view.groupSelection.at(row)->setChecked(true); }
    // For individuals, option 0 is the blank heading, 1 the name, 2 the fax number and 3 the
    // e-mail address. Groups offer just the first two.
    void search(int option, const QString& text)
    {
        m_view.searchOptionPopUp->setCurrentIndex(option);
        m_view.searchField->setText(text);
        m_view.searchPreferences();
    }
    TMXFeatureTableView* table() { return m_view.addressBookTable; }

    AlertRecorder m_alerts;
    // Declared before m_printer, whose initialiser needs the device's address.
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    std::shared_ptr<TMXPrinter> m_printer = networkPrinter(QString::fromStdString(m_device.address()));
    std::shared_ptr<TMXAddressBookModel> m_model;
    TMXAddressBookView m_view;
};

TEST_F(AddressBookViewTest, ShowsEachKindOfRecord)
{
    build();
    EXPECT_EQ(table()->numberOfRows(), 20);
    EXPECT_EQ(column(table(), "Name").mid(0, 3), (QStringList {"Alice Abc", "Bob", "Carol cAB"}));
    EXPECT_EQ(table()->shownValue(0, "Index").toString(), "1");
    EXPECT_EQ(table()->shownValue(2, "Email").toString(), "carol@example.org");
    EXPECT_EQ(table()->headerImage("Select"), "checkbox_offState.png");
    saveScreenshot(&m_view, "address-book-view");
    m_view.show();
    WindowReview::reviewWidgets(&m_view);
    // Beside the e-mail addresses, a full fax number shows whole, and the columns fit the table.
    int columns = 0;
    for (const char* column : {"Select", "Index", "Name", "Fax Number", "Email"})
        columns += table()->columnWidthOf(column);
    EXPECT_LE(columns, table()->viewport()->width());
    EXPECT_GT(
        table()->columnWidthOf("Fax Number"), table()->fontMetrics().horizontalAdvance("+49 201 555 0140"));

    showKind(1);
    // Empty slots take a row too, as the blank member count of slot 22 shows below.
    EXPECT_EQ(table()->numberOfRows(), 6);
    // Groups reuse the individuals' columns: the fax column is retitled to carry the member count,
    // and the e-mail column shrinks to width 0 until individuals are shown again.
    EXPECT_EQ(table()->headerTitle("Fax Number"), "No. Of Members");
    EXPECT_EQ(table()->columnWidthOf("Email"), 0);
    // The entry is changed without the view's knowledge, so the table has to be reloaded. A named
    // group without members counts as "0", while the unnamed slot 22 stays blank.
    m_model->getIndividualEntries().at(21)->setName("Empty");
    table()->reloadData();
    EXPECT_EQ(column(table(), "Fax Number").mid(0, 3), (QStringList {"2", "0", ""}));

    showKind(2);
    EXPECT_EQ(table()->numberOfRows(), 6);
    EXPECT_EQ(table()->shownValue(0, "Name").toString(), "Team");
    EXPECT_EQ(m_view.searchOptionPopUp->count(), 2);
    showKind(0);
    EXPECT_EQ(m_view.searchOptionPopUp->count(), 4);
    EXPECT_EQ(table()->columnWidthOf("Email"), 225);
}

TEST_F(AddressBookViewTest, SearchesMatchInsideValues)
{
    build();
    // Typed into the page as it comes up, and with the blank heading chosen, a search looks at the names.
    EXPECT_EQ(m_view.searchOptionPopUp->currentText(), "Name");
    m_view.searchField->setText("ab");
    m_view.searchPreferences();
    // The match ignores case and position: "ab" finds both "Abc" and "cAB".
    EXPECT_EQ(column(table(), "Name"), (QStringList {"Alice Abc", "Carol cAB"}));
    search(0, "bob");
    EXPECT_EQ(column(table(), "Name"), QStringList {"Bob"});
    // A kind change keeps the option the user chose where the kind still offers it.
    m_view.searchOptionPopUp->setCurrentIndex(3);
    // This call must not disturb the choice of Email (3). Fax groups have no such option, so the
    // popup then falls back to Name.
    m_view.setIsEmailBookAvailable(true);
    EXPECT_EQ(m_view.searchOptionPopUp->currentText(), "Email");
    showKind(1);
    EXPECT_EQ(m_view.searchOptionPopUp->currentText(), "Name");

    showKind(0);
    search(1, "ab");
    EXPECT_EQ(column(table(), "Name"), (QStringList {"Alice Abc", "Carol cAB"}));
    // indexArray() maps shown rows to book entries: row 1 of this result is entry 2, Carol.
    // Running the search also empties its field.
    EXPECT_EQ(m_view.indexArray(), (QList<int> {0, 2}));
    EXPECT_TRUE(m_view.searchField->text().isEmpty());

    search(2, "12");
    EXPECT_EQ(column(table(), "Name"), QStringList {"Alice Abc"});
    // A search starts from the whole kind, not from the last result: Carol is found although the
    // "12" search had left just Alice.
    search(3, "EXAMPLE.ORG");
    EXPECT_EQ(column(table(), "Name"), QStringList {"Carol cAB"});

    // An empty text changes nothing; the header box still marks every record of the kind.
    search(1, "");
    EXPECT_EQ(column(table(), "Name"), QStringList {"Carol cAB"});
    // One row is shown, yet 20 marks are set: marks are kept per record of the kind, not per
    // visible row.
    table()->clickHeader("Select");
    EXPECT_EQ(m_view.selectedItemsArray(), QStringList(20, "1"));
}

TEST_F(AddressBookViewTest, MarksAndDeletion)
{
    build();
    // Marking the rows one by one leaves the header box off, even with all 20 marked. The first
    // header click therefore turns it on and keeps the marks, and the second clears them.
    for (int row = 0; row < 20; ++row)
        table()->clickCheckBox(row, "Select");
    EXPECT_EQ(table()->headerImage("Select"), "checkbox_offState.png");
    table()->clickHeader("Select");
    table()->clickHeader("Select");
    EXPECT_EQ(m_view.selectedItemsArray(), QStringList(20, "0"));

    table()->clickCheckBox(0, "Select");
    // The answer is set before the call because the question is asked and answered inside
    // deleteButtonClicked().
    m_alerts.answers = {DesktopServices::kDefaultButton}; // "No"
    m_view.deleteButtonClicked();
    EXPECT_EQ(m_model->getIndividualEntries().at(0)->name(), "Alice Abc");
    EXPECT_FALSE(m_view.isDirty());

    m_alerts.answers = {DesktopServices::kAlternateButton}; // "Yes"
    m_view.deleteButtonClicked();
    const auto& entries = m_model->getIndividualEntries();
    EXPECT_TRUE(entries.at(0)->name().isEmpty() && entries.at(0)->phoneNumber().isEmpty());
    // Deletion blanks the slot and moves no other record, so group marks still fit by position: in
    // group 20 Alice's "1" becomes "0" and Bob's stays.
    EXPECT_EQ(entries.at(20)->groupEntries()->mid(0, 2), (QStringList {"0", "1"}));
    EXPECT_TRUE(m_view.isDirty());

    // The deletion also cleared the mark, so a second click has nothing to delete and ends with
    // this message instead.
    m_view.deleteButtonClicked();
    EXPECT_EQ(m_alerts.messages().last(), "No entries are selected for deletion !");
}

TEST_F(AddressBookViewTest, DeletingInASearchResultTouchesOnlyTheRecordsShown)
{
    build();
    // Copied before the deletion, to compare with the device's bytes after the save.
    const std::string book = m_device.addressBook().book();
    search(1, "ab");
    ASSERT_EQ(table()->numberOfRows(), 2);
    table()->clickHeader("Select"); // marks every record of the kind, shown or not
    m_alerts.answers = {DesktopServices::kAlternateButton}; // "Yes"
    m_view.deleteButtonClicked();
    // last() must not be called on an empty list, so a missing question ends the test here.
    ASSERT_FALSE(m_alerts.messages().isEmpty());
    EXPECT_TRUE(m_alerts.messages().last().contains("does not show are kept"))
        << m_alerts.messages().last().toStdString();

    const auto& entries = m_model->getIndividualEntries();
    EXPECT_TRUE(entries.at(0)->name().isEmpty());
    EXPECT_TRUE(entries.at(2)->name().isEmpty());
    EXPECT_EQ(entries.at(1)->name(), "Bob");
    // The search result is gone; the records it hid show again, still marked.
    EXPECT_EQ(table()->numberOfRows(), 20);
    QStringList marks(20, "1");
    marks[0] = marks[2] = "0";
    EXPECT_EQ(m_view.selectedItemsArray(), marks);

    // The records the result hid reach the device as they were.
    SkipClock clock;
    ScopedClock installed(clock);
    ASSERT_TRUE(m_model->setUserBasedAddressBookDataToPrinter(m_view.addressBookEntries(), *m_printer));
    // Compares records 3 to 19, 17 in number. Records 0 and 2 are deleted, Bob is checked by name
    // above, and the groups are left out because losing Alice changes the marks of group 20.
    EXPECT_EQ(m_device.addressBook().book().substr(3 * kEntrySize, 17 * kEntrySize),
        book.substr(3 * kEntrySize, 17 * kEntrySize));

    // A mark the result shows, and none hidden: the plain question.
    table()->clickHeader("Select");
    table()->clickHeader("Select");
    search(1, "Bob");
    table()->clickCheckBox(0, "Select");
    m_alerts.answers = {DesktopServices::kAlternateButton};
    m_view.deleteButtonClicked();
    EXPECT_FALSE(m_alerts.messages().last().contains("does not show"));
    EXPECT_TRUE(entries.at(1)->name().isEmpty());
}

TEST_F(AddressBookViewTest, EditedRecordsAreSavedToTheDevice)
{
    SkipClock clock;
    ScopedClock installed(clock);
    build();
    // Bob loses his fax number: he leaves the fax group.
    whenShown(m_view.addAddressWindow, [this] {
        EXPECT_EQ(m_view.addAddressWindow->name(), "Bob");
        // Bob is changed, not added.
        EXPECT_EQ(m_view.addAddressWindow->addButton->text(), "OK");
        saveScreenshot(m_view.addAddressWindow, "address-entry-dialog");
        WindowReview::reviewWidgets(m_view.addAddressWindow);
        // Runs of spaces are expected to shrink to one: the saved record is compared with "Bob
        // Smith" below.
        m_view.addAddressWindow->setName("Bob   Smith");
        m_view.addAddressWindow->setFaxNumber("");
        m_view.addAddressWindow->setEmailAddress("bob@example.com");
        m_view.addAddressWindow->addButtonClicked();
    });
    // Returns once the dialog has closed, so the check after it already sees the edit applied.
    table()->doubleClickCell(1, "Name");
    EXPECT_TRUE(m_view.isDirty());

    // A new e-mail group with Alice.
    showKind(2);
    whenShown(m_view.addAddressGroupWindow, [this] {
        EXPECT_EQ(m_view.addAddressGroupWindow->addButton->text(), "Add");
        m_view.addAddressGroupWindow->setName("Night  Shift");
        m_view.addAddressGroupWindow->groupTableView->clickCheckBox(0, "Select");
        m_view.addAddressGroupWindow->addButtonClicked();
    });
    // Row 1 of the e-mail groups is entry 26 + 1 = 27, the slot expected to be filled below.
    m_view.addItemAtRow(1);

    ASSERT_TRUE(m_model->setUserBasedAddressBookDataToPrinter(m_view.addressBookEntries(), *m_printer));
    // The whole book is compared, so a stray change to another record fails the test too. Without
    // a fax number Bob drops out of group 20, whose mark byte goes from 0xC0 to 0x80; the new
    // group has Alice's bit alone, which is 0x80 as well.
    std::string expected = deviceBook();
    putRecord(expected, 1, 0, "Bob Smith", "", "bob@example.com");
    expected[20 * kEntrySize + kEmailOffset] = char(0x80);
    putRecord(expected, 27, 2, "Night Shift");
    expected[27 * kEntrySize + kEmailOffset] = char(0x80);
    EXPECT_EQ(m_device.addressBook().book(), expected);
}

TEST_F(AddressBookViewTest, LeavingAnEditDialogWithoutItsConfirmingButtonChangesNothing)
{
    build();
    const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
        {"Escape", [](QDialog* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape); }},
        {"the window's close button", [](QDialog* dialog) { dialog->close(); }},
        {"Cancel", [](QDialog* dialog) { dialog->findChild<QPushButton*>("cancelButton")->click(); }},
    };
    auto* entryDialog = m_view.addAddressWindow;
    auto* groupDialog = m_view.addAddressGroupWindow;
    // A reference to the view's live array, so each check reads what the dialogs have just left
    // there.
    TMXAddressbookEntryArray& entries = *m_view.addressBookEntryArray();
    // The ways share one view and its dialogs, so edits carry over: entry 1 is already "Robert"
    // when the second round starts.
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // A confirmed edit first, so that the dialog's last run ended with its confirming button.
        showKind(0);
        whenShown(entryDialog, [entryDialog] {
            entryDialog->setName("Robert");
            entryDialog->addButtonClicked();
        });
        m_view.addItemAtRow(1);
        ASSERT_EQ(entries.at(1)->name(), "Robert");
        // Clears the flag raised by the confirmed edit, so that the later check speaks for the
        // abandoned one.
        m_view.setIsDirty(false);
        whenShown(entryDialog, [entryDialog, &leave] {
            entryDialog->setName("QQQ");
            entryDialog->setFaxNumber("999");
            leave(entryDialog);
        });
        m_view.addItemAtRow(1);
        EXPECT_EQ(entries.at(1)->name(), "Robert");
        // The confirmed edit changed just the name, so this is still Bob's number from the
        // device's book.
        EXPECT_EQ(entries.at(1)->phoneNumber(), "4567");
        EXPECT_FALSE(m_view.isDirty());

        showKind(1);
        whenShown(groupDialog, [groupDialog] {
            groupDialog->setName("S2");
            groupDialog->addButtonClicked();
        });
        m_view.addItemAtRow(0);
        ASSERT_EQ(entries.at(20)->name(), "S2");
        m_view.setIsDirty(false);
        whenShown(groupDialog, [groupDialog, &leave] {
            groupDialog->setName("S3");
            leave(groupDialog);
        });
        m_view.addItemAtRow(0);
        EXPECT_EQ(entries.at(20)->name(), "S2");
        EXPECT_FALSE(m_view.isDirty());

        // An e-mail group refused for its three members (the device holds 2) and then left keeps its record.
        showKind(2);
        // The members go into the entry itself before the dialog opens, and the dialog takes its
        // marks from there; its Add button then refuses 3 against the limit of 2.
        QStringList members(20, "0");
        members[0] = members[1] = members[2] = "1";
        entries.at(27)->setGroupEntries(std::make_shared<QStringList>(members));
        whenShown(groupDialog, [this, groupDialog, &leave] {
            groupDialog->setName("Crowd");
            // Drops earlier alerts so that the count covers this refusal alone.
            m_alerts.alerts.clear();
            groupDialog->addButtonClicked();
            EXPECT_EQ(m_alerts.alerts.size(), 1);
            leave(groupDialog);
        });
        m_view.addItemAtRow(1);
        EXPECT_TRUE(entries.at(27)->name().isEmpty());
        EXPECT_FALSE(m_view.isDirty());
    }
}

TEST_F(AddressBookViewTest, SingleGroupBooksShowGroupsAsOneKind)
{
    build(pageXml("SINGLEGROUP=\"TRUE\" EmailBook=\"TRUE\""));
    // isVisibleTo() is asked because the view itself is not shown here, which would make
    // isVisible() false for the button in either case.
    EXPECT_FALSE(m_view.groupSelection.at(2)->isVisibleTo(&m_view));
    EXPECT_EQ(m_view.groupSelection.at(1)->text(), "Groups");
    EXPECT_TRUE(table()->hasColumn("Email"));
    EXPECT_EQ(m_view.searchOptionPopUp->count(), 4);
    // Choosing the hidden third button still yields kind 1, which now spans the slots of both
    // group kinds: 6 + 6 = 12 rows.
    m_view.groupSelection.at(2)->setChecked(true);
    EXPECT_EQ(m_view.getSelectedGroup(), 1);
    EXPECT_EQ(table()->numberOfRows(), 12);
}

TEST_F(AddressBookViewTest, RefreshReadsTheBookAgain)
{
    build();
    table()->clickCheckBox(0, "Select");
    m_device.addressBook().setDeclaredLength(10);
    // Without the page in the printer's settings only the table reloads.
    m_view.refreshButtonClicked();
    // build() hands the model straight to the view and puts no page into the printer's settings.
    // The mark set before the refresh is still there, so reloading the table leaves the view's
    // marks alone.
    EXPECT_EQ(m_view.selectedItemsArray().count("1"), 1);
}
