#pragma once

#include "features/TMXFeatureTableSource.h"
#include "features/addressbook/TMXAddressbookEntry.h"
#include "settings/TMXAddressBookPageView.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMXAddAddressGroupWindow;
class TMXAddAddressWindow;
class TMXFeatureTableView;
struct _EntryMetaData;

// The address-book page of the settings form: a table of one kind of record at a time (individuals, fax
// groups, e-mail groups; groups of a single-group book), with search, edit through the entry and group
// dialogs, deletion of marked records and Refresh. It edits the model's entries in place and tells the page
// when the book changed. Main thread only.
class TMXAddressBookView : public TMXAddressBookPageView, public TMXFeatureTableSource
{
public:
    explicit TMXAddressBookView(QWidget* parent = nullptr);
    ~TMXAddressBookView() override;

    // Installs the maker with which the settings page makes the view of its address-book page.
    static void installMaker();

    // Sets the model's flags, description and entries in the order the settings page builds the page.
    void loadFromSettings(const std::shared_ptr<TMXAddressBookSettings>& settings) override;
    // The entries, as the settings page hands them to the model's write.
    QVariantList addressBookEntries() const override;

    void setIsDirty(bool dirty) override;
    bool isDirty() override { return m_isDirty; }
    void setIsSingleGroup(bool singleGroup) { m_isSingleGroup = singleGroup; }
    bool isSingleGroup() const { return m_isSingleGroup; }
    void setGroupStringBasedUponSingleGroup();
    void setIsEmailBookAvailable(bool available);
    bool isEmailBookAvailable() const { return m_isEmailBookAvailable; }
    // Neither is owned: both belong to the model, which outlives the page's views.
    void setEntriesMetaData(const _EntryMetaData* metaData) { m_entriesMetaData = metaData; }
    void setAddressBookEntries(TMXAddressbookEntryArray* entries);
    TMXAddressbookEntryArray* addressBookEntryArray() const { return m_addressBookEntries; }
    const QString& selectedItemTitle() const { return m_selectedItemTitle; }
    void setSelectedItemTitle(const QString& title) { m_selectedItemTitle = title; }

    // Actions.
    void radioButtonSelectionDidChange();
    void searchPreferences();
    void addButtonClicked();
    void deleteButtonClicked();
    void refreshButtonClicked();

    int numberOfRowsInTableView(TMXFeatureTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;
    void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row) override;
    bool shouldEditTableColumnRow(TMXFeatureTableView* table, const QString& column, int row) override;
    void didClickTableColumn(TMXFeatureTableView* table, const QString& column) override;

    // 0 individuals, 1 fax groups (groups of a single-group book), 2 e-mail groups.
    int getSelectedGroup();
    int getSelectedGroupStartIndex();
    void addItemAtRow(int row);
    void deleteItemAt(int row);
    void deleteEntryFromFaxGroups(int memberIndex);
    void deleteEntryFromEmailGroups(int memberIndex);
    void showEmailBook(bool show);
    void refreshSearchOptionButton();
    void refreshSearchField();
    void searchEntriesByType(int type, const QString& searchString);
    const QList<int>& indexArray() const { return m_indexArray; }
    const QStringList& selectedItemsArray() const { return m_selectedItemsArray; }
    bool isStringSearched() const { return m_isStringSearched; }

    QWidget* addressBookTitleBar;
    QLabel* itemSelectedIndex;
    QComboBox* searchOptionPopUp;
    TMXFeatureTableView* addressBookTable;
    TMXAddAddressWindow* addAddressWindow;
    TMXAddAddressGroupWindow* addAddressGroupWindow;
    QLineEdit* searchField;
    QList<QRadioButton*> groupSelection;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QPushButton* refreshButton;

private:
    // Where the entries of a kind (individuals, the shown groups, e-mail groups) stand in the book.
    struct EntryRange
    {
        int start = 0;
        int count = 0;
    };
    EntryRange rangeOfKind(int kind) const;
    int countOfKind(int kind) const { return rangeOfKind(kind).count; }
    int startOfKind(int kind) const { return rangeOfKind(kind).start; }
    std::shared_ptr<TMXAddressbookEntry> entryAt(int position) const;
    // The record position and mark index of a table row.
    int positionOfRow(int row);
    int markIndexOfRow(int row);
    void searchByName(int startIndex, int endIndex, const QString& searchString);
    void searchByEmail(const QString& searchString);
    void searchByFaxNumber(const QString& searchString);
    void reloadSearchItemsArray();
    void reloadSelectedItemsArray();
    void setImageForHeader();
    void addAllRowsToSet();
    void removeAllSelectedObjects();
    void deselectHeaderOfColumn();
    void initializeLocalization();
    void addEmailColumn();
    void editGroup(int position, int kind);
    void editIndividual(int position);

    // Keeps the model that owns the entries and the description alive as long as the view shows them.
    std::shared_ptr<TMXAddressBookSettings> m_settings;
    QString m_selectedItemTitle;
    TMXAddressbookEntryArray* m_addressBookEntries = nullptr;
    QStringList m_selectedItemsArray;
    const _EntryMetaData* m_entriesMetaData = nullptr;
    TMXAddressbookEntryArray m_searchItemsArray;
    bool m_isStringSearched = false;
    int m_lastSearchType = 0;
    QList<int> m_indexArray;
    bool m_isEmailBookAvailable = true;
    bool m_isSingleGroup = false;
    bool m_isDirty = false;
};
