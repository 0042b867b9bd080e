#pragma once

#include "features/TMXFeatureTableSource.h"
#include "features/addressbook/TMXAddressbookEntry.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TMXFeatureTableView;
class TMXRestrictedTextField;
struct _EntryMetaData;

// The dialog that edits one group of the address book: its name and its members, chosen among the
// individuals that have what the group sends to (a fax number, an e-mail address, or either).
class TMXAddAddressGroupWindow : public QDialog, public TMXFeatureTableSource
{
public:
    explicit TMXAddAddressGroupWindow(QWidget* parent = nullptr);

    void reInitialize();
    void setIndex(int index);
    // The confirm button reads "Add" for an empty slot and "OK" for a record that is being changed.
    void setEditsExistingRecord(bool existing);
    QString name() const;
    void setName(const QString& name);
    void resetNameTextField();
    void setTextLimitForName(int limit);
    bool isFaxGroup() const { return m_isFaxGroup; }
    void setIsFaxGroup(bool faxGroup);
    bool isSingleGroup() const { return m_isSingleGroup; }
    void setIsSingleGroup(bool singleGroup);
    // Neither is owned; they must outlive the run.
    void setIndividualArray(
        const TMXAddressbookEntryArray* individuals, const _EntryMetaData* entryMetaData);
    const std::shared_ptr<TMXAddressbookEntry>& editedGroupEntry() const { return m_editedGroupEntry; }
    void setEditedGroupEntry(const std::shared_ptr<TMXAddressbookEntry>& entry);
    const QStringList& selectedItemsArray() const { return m_selectedItemsArray; }
    bool isAddClicked() const { return m_bAddClicked; }

    void addButtonClicked();
    void cancelButtonClicked();
    // Escape and the window's close button end the run as Cancel does, whatever Add set before.
    void reject() override;

    int numberOfRowsInTableView(TMXFeatureTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;
    void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row) override;
    void didClickTableColumn(TMXFeatureTableView* table, const QString& column) override;

    // The member index of the row-th listed individual; -1 when there is none.
    int getIndexOfNonEmptyEntryAt(int row) const;
    bool checkGroupNameAlreadyExists(const QString& name) const;
    bool checkModifiedGroupNameAlreadyExists() const;
    bool isSelectedItemsExceededMaxLimit() const;
    bool checkIfAnyEntrySelected() const;

    QLabel* indexLabel;
    TMXRestrictedTextField* nameGroupTextField;
    TMXFeatureTableView* groupTableView;
    QPushButton* cancelButton;
    QPushButton* addButton;
    QLabel* indexLabelTextField;
    QLabel* nameLabel;

private:
    void selectRows(bool selected);
    void setImageForSelectionHeader();
    void deselectHeaderOfColumn();
    void initializeLocalization();
    void addColonsToRequiredOutlets();
    bool isListed(const TMXAddressbookEntry& individual) const;
    std::shared_ptr<TMXAddressbookEntry> individualAt(int memberIndex) const;

    bool m_isFaxGroup = false;
    bool m_bAddClicked = false;
    bool m_isSingleGroup = false;
    const _EntryMetaData* m_groupEntryMetaData = nullptr;
    const TMXAddressbookEntryArray* m_individualArray = nullptr;
    std::shared_ptr<TMXAddressbookEntry> m_editedGroupEntry;
    QStringList m_selectedItemsArray;
};
