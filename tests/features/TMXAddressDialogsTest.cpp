/*
 * Checks the dialogs for a single address and for an address group on their own, with no page,
 * printer or device around them. Each is filled through its setters, shown with open(), which
 * returns at once, and then given a direct addButtonClicked(). A refusal records one message and
 * leaves the dialog on screen; acceptance closes it silently. The address tests make a new dialog
 * for each case, while the group tests reuse the fixture's dialog, and openFor() has to load it
 * again after the entries change.
 */
#include "features/TMXFeatureTableView.h"
#include "features/addressbook/TMXAddAddressGroupWindow.h"
#include "features/addressbook/TMXAddAddressWindow.h"
#include "tests/features/AddressBookFixture.h"
#include "tests/features/FeatureTestSupport.h"

#include <gtest/gtest.h>

using namespace addressbookfixture;

TEST(AddAddressWindow, EmailAddressesAreCheckedCharacterByCharacterAndByShape)
{
    const std::pair<const char*, bool> cases[] = {
        {"user@example.com", true},
        {"user@mail.example.co.uk", true},
        {"/x@a.b", true},
        {"user@localhost", false},
        {"user@example..com", false},
        {".user@example.com", false},
        {"us,er@example.com", false},
        {"us;er@example.com", false},
        {"us er@example.com", false},
        {"user@@example.com", false},
        {"@example.com", false},
        {"user@", false},
        {"user@.com", false},
        {"", false},
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(TMXAddAddressWindow::isValidEmail(QString::fromLatin1(address)), valid) << address;
}

TEST(AddAddressWindow, AddChecksTheFieldsInOrderAndStaysOpenOnAFault)
{
    struct Case
    {
        const char* fax;
        const char* email;
        bool emailBook;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {"   ", "", false, "Please enter a valid Fax Number or Email"},
        {"", "a@b.c", false, "Please enter a valid Fax Number or Email"},
        {"", "  ", true, "Please enter a valid Fax Number or Email"},
        {"", "a@b.c", true, nullptr},
        {"123", "", true, nullptr},
        {"123", "a@bc", true, "Please enter a valid Email !"},
        {"123", "a@bc", false, nullptr},
    };
    for (const Case& c : cases) {
        // A recorder and a dialog per case, so that messages and the add flag cannot carry over
        // from the last one.
        AlertRecorder alerts;
        TMXAddAddressWindow dialog;
        dialog.setIsEmailBookAvailable(c.emailBook);
        dialog.setFaxNumber(QString::fromLatin1(c.fax));
        dialog.setEmailAddress(QString::fromLatin1(c.email));
        dialog.open();
        dialog.addButtonClicked();
        if (c.message) {
            // Comparing the whole list also proves that one fault gives one message, with no
            // second from a later check.
            EXPECT_EQ(alerts.messages(), QStringList {QString::fromLatin1(c.message)})
                << c.fax << "|" << c.email;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.isAddClicked());
        } else {
            EXPECT_TRUE(alerts.alerts.isEmpty()) << c.fax << "|" << c.email;
            EXPECT_TRUE(dialog.isAddClicked());
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

TEST(AddAddressWindow, CharactersTheRecordsCannotHoldAreRefusedAtTheFieldByName)
{
    // The code point is written with at least four hex digits. The last character takes two
    // QChars, and the message has to name the whole of it, U+1F600, not one half.
    const struct
    {
        QString email;
        QString message;
    } cases[] = {
        {QString::fromUtf8("\u0142ukasz@example.com"),
            QString::fromUtf8("The address book cannot hold the character \"\u0142\" (U+0142).")},
        {QString::fromUtf8("user@ex\u0161mple.com"),
            QString::fromUtf8("The address book cannot hold the character \"\u0161\" (U+0161).")},
        {QString::fromUtf8("us\u2028er@example.com"),
            QString::fromUtf8("The address book cannot hold the character \"\u2028\" (U+2028).")},
        {QString::fromUtf8("user\U0001F600@example.com"),
            QString::fromUtf8("The address book cannot hold the character \"\U0001F600\" (U+1F600).")},
    };
    for (const auto& c : cases) {
        // Their low bytes alone would pass as "B", "a", "(" and "\0".
        EXPECT_FALSE(TMXAddAddressWindow::isValidEmail(c.email)) << c.email.toStdString();
        AlertRecorder alerts;
        TMXAddAddressWindow dialog;
        dialog.setIsEmailBookAvailable(true);
        // A fax number is given so that the check for empty fields passes and the refusal comes
        // from the address.
        dialog.setFaxNumber("123");
        dialog.setEmailAddress(c.email);
        dialog.open();
        dialog.addButtonClicked();
        // The message about the character takes the place of the general "Please enter a valid
        // Email !".
        EXPECT_EQ(alerts.messages(), QStringList {c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isAddClicked());
    }
}

// Holds decoded entries and one dialog that works on them. m_entries is declared before m_dialog
// and so is destroyed after the dialog, which was given a pointer to it.
class AddAddressGroupWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_model = parsedModel();
        m_entries = *m_model->decodeBook(QByteArray::fromStdString(deviceBook()));
    }

    // The dialog as the view opens it for the group at that position.
    void openFor(int position, bool faxGroup, bool singleGroup = false)
    {
        m_dialog.resetNameTextField();
        m_dialog.setIsFaxGroup(faxGroup);
        // The single-group flag is passed for fax groups alone; for an e-mail group the dialog
        // keeps the value it had.
        if (faxGroup)
            m_dialog.setIsSingleGroup(singleGroup);
        m_dialog.setName(m_entries.at(position)->name());
        m_dialog.setIndividualArray(&m_entries, m_model->getMetaData());
        m_dialog.setEditedGroupEntry(m_entries.at(position));
        m_dialog.setTextLimitForName(24);
        // Comes after the setters, so that the dialog is set up from this group's entry and flags.
        m_dialog.reInitialize();
        m_dialog.open();
    }

    AlertRecorder m_alerts;
    std::shared_ptr<TMXAddressBookModel> m_model;
    TMXAddressbookEntryArray m_entries;
    TMXAddAddressGroupWindow m_dialog;
};

TEST_F(AddAddressGroupWindowTest, ListsOnlyIndividualsThatTheGroupCanReachAndKeepsHiddenMarks)
{
    openFor(20, true);
    // Alice and Bob have fax numbers; Carol (member 2) has none but keeps her mark.
    m_entries.at(20)->groupEntries()->replace(2, "1");
    openFor(20, true);
    ASSERT_EQ(m_dialog.groupTableView->numberOfRows(), 2);
    EXPECT_EQ(m_dialog.groupTableView->shownValue(1, "Name").toString(), "Bob");
    // Two clicks leave the shown rows unmarked. Carol is not listed, so the header must not touch
    // her mark; otherwise editing a group would silently drop members that the list hides.
    m_dialog.groupTableView->clickHeader("Select");
    m_dialog.groupTableView->clickHeader("Select");
    EXPECT_EQ(m_dialog.selectedItemsArray().mid(0, 3), (QStringList {"0", "0", "1"}));

    // For an e-mail group the list goes by address instead, so Carol now appears, in row 1.
    openFor(26, false);
    ASSERT_EQ(m_dialog.groupTableView->numberOfRows(), 2);
    EXPECT_EQ(m_dialog.groupTableView->shownValue(1, "Email Address").toString(), "carol@example.org");
    saveScreenshot(&m_dialog, "address-group-dialog");
    m_dialog.show();
    WindowReview::reviewWidgets(&m_dialog);
}

TEST_F(AddAddressGroupWindowTest, AddChecksNameUniquenessAndMemberLimits)
{
    // Gives slot 21 a name for the "support" case to collide with; slot 22 stays empty for the new
    // groups.
    m_entries.at(21)->setName("Support");
    m_entries.at(21)->setGroupEntries(std::make_shared<QStringList>(20, "0"));
    struct Case
    {
        int position;
        bool faxGroup;
        bool singleGroup;
        QString name;
        int members;
        QString message; // empty: accepted
    };
    const QString exists = "Group name already exists. Please enter a new name.";
    const QString limit = "Number of group members cannot exceed the maximum limit. Maximum Limit:";
    // Group 20 may keep "Sales" exactly as it is, but "SALES" is refused even against its own
    // record. The limits are inclusive: 2 of 2 and 4 of 4 pass, while 3 and 5 are refused with the
    // limit appended to the message.
    const Case cases[] = {
        {20, true, false, "   ", 0, "Please enter a valid name !"},
        {20, true, false, "SALES", 0, exists}, // its own record matches ignoring case
        {20, true, false, "support", 0, exists},
        {20, true, false, "Sales", 3, {}},           // unchanged name; fax groups have no limit
        {22, true, false, "sales", 0, exists},       // a new group in an empty slot
        {27, false, false, "Night", 3, limit + "2"}, // e-mail groups hold 2
        {27, false, false, "Night", 2, {}},
        {22, true, true, "Big", 4, {}}, // a single group holds 4
        {22, true, true, "Big", 5, limit + "4"},
    };
    for (const Case& c : cases) {
        m_alerts.alerts.clear();
        QStringList marks(20, "0");
        // Marks the first c.members of the 20 individuals. The list is stored in the entry before
        // openFor(), so that the dialog loads it from there.
        for (int i = 0; i < c.members; ++i)
            marks[i] = "1";
        m_entries.at(c.position)->setGroupEntries(std::make_shared<QStringList>(marks));
        openFor(c.position, c.faxGroup, c.singleGroup);
        // openFor() has filled in the entry's stored name, so the name under test has to be set
        // after it.
        m_dialog.setName(c.name);
        m_dialog.addButtonClicked();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_alerts.alerts.isEmpty()) << c.name.toStdString() << " " << c.position;
            EXPECT_FALSE(m_dialog.isVisible());
        } else {
            EXPECT_EQ(m_alerts.messages(), QStringList {c.message})
                << c.name.toStdString() << " " << c.position;
            EXPECT_TRUE(m_dialog.isVisible());
        }
    }
}
