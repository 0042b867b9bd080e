/*
 * Shows the device's address book as one table with three radio-selected kinds: individuals, fax
 * groups and email groups, the last two merged into one kind for single-group devices. The model
 * owns the entries and the metadata. The view keeps raw pointers to both, so the model must
 * outlive its use here, and the metadata must be set before the entries because it sizes the
 * marks. A table row is turned into a position in the whole book, or through the search result's
 * index list while a search is shown, and marks are kept by offset within the kind. Edits and
 * deletions change the model's entries directly and flag the page as modified; no line here writes
 * to the device.
 */
#include "features/addressbook/TMXAddressBookView.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXFeatureTableView.h"
#include "features/TMXPaneSupport.h"
#include "features/addressbook/TMXAddAddressGroupWindow.h"
#include "features/addressbook/TMXAddAddressWindow.h"
#include "features/addressbook/TMXAddressBookModel.h"
#include "features/addressbook/_EntryMetaData.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/FocusOrder.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXPage.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

using namespace TMXFeature;

namespace {

// These strings identify the table columns and stay untranslated, because the data source methods
// compare against them. Only the titles shown to the user go through translation.
const QString kSelect = QStringLiteral("Select");
const QString kIndex = QStringLiteral("Index");
const QString kNameColumn = QStringLiteral("Name");
const QString kFaxNumber = QStringLiteral("Fax Number");
const QString kEmail = QStringLiteral("Email");
// Marks are kept as text, "1" for set and "0" for clear, both for the rows selected here and for
// the member lists of groups.
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
const QString kHiddenMarksNote
    = QStringLiteral("Marked addresses that the search result does not show are kept; they stay marked.");

constexpr int kEmailWidth = 225;
constexpr int kEmailMaximumWidth = 500;
// Narrowed beside the e-mail column, a fax number still shows whole (16 characters, "+49 201 555 0140"):
// together they take the table's width.
constexpr int kFaxNumberMinimumWidth = 145;
// The upper limit leaves room for the fax column to take over the e-mail column's width when that
// column is removed.
constexpr int kFaxNumberMaximumWidth = 600;

// The search options by their place in the pop-up, whatever the language of their titles.
enum SearchOption { kOptionNone = 0, kOptionName = 1, kOptionNumber = 2, kOptionEmail = 3 };

// Names a widget and hands it back with its own type, so that the constructor's initializer list
// can create and name a member in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Names from both edit dialogs pass through here before they are stored in an entry.
QString compressed(const QString& text)
{
    return StringReplaceExtension::stringByCompressingWhitespaceTo(text, QStringLiteral(" "));
}

} // namespace

// Builds the widgets and connections for an empty page; loadFromSettings supplies the book later.
// Until then there is no metadata, so the table reports no rows.
TMXAddressBookView::TMXAddressBookView(QWidget* parent)
    : addressBookTitleBar(named(new QWidget(this), "addressBookTitleBar")),
      itemSelectedIndex(named(new QLabel(this), "itemSelectedIndex")),
      searchOptionPopUp(named(new QComboBox(this), "searchOptionPopUp")),
      addressBookTable(named(new TMXFeatureTableView(this), "addressBookTable")),
      addAddressWindow(named(new TMXAddAddressWindow(this), "addAddressWindow")),
      addAddressGroupWindow(named(new TMXAddAddressGroupWindow(this), "addAddressGroupWindow")),
      searchField(named(new QLineEdit(this), "searchField")),
      addButton(named(new QPushButton(QStringLiteral("Edit"), this), "addButton")),
      deleteButton(named(new QPushButton(QStringLiteral("Delete"), this), "deleteButton")),
      refreshButton(named(new QPushButton(QStringLiteral("Refresh"), this), "refreshButton"))
{
    setParent(parent);
    setObjectName(QStringLiteral("TMXAddressBookView"));
    // The order of the titles fixes the kind numbers used throughout: 0 individuals, 1 fax groups
    // (or the single group list), 2 email groups.
    for (const char* title : {"Individuals", "Fax Groups", "Email Groups"}) {
        auto* button = new QRadioButton(QLatin1String(title), addressBookTitleBar);
        button->setObjectName(QStringLiteral("groupSelection%1").arg(groupSelection.size()));
        groupSelection.append(button);
        // Changing the selection toggles two buttons, the old one off and the new one on. Reacting
        // to the "on" alone runs the kind switch once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                radioButtonSelectionDidChange();
        });
    }
    addressBookTitleBar->setAutoFillBackground(true);
    QPalette palette = addressBookTitleBar->palette();
    // The grid colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Mid));
    addressBookTitleBar->setPalette(palette);
    auto* titleLayout = new QHBoxLayout(addressBookTitleBar);
    for (QRadioButton* button : groupSelection)
        titleLayout->addWidget(button);
    titleLayout->addStretch();
    titleLayout->addWidget(searchOptionPopUp);
    titleLayout->addWidget(searchField);
    searchField->setClearButtonEnabled(true);
    searchField->setPlaceholderText(QStringLiteral("Search"));

    addressBookTable->addColumn(kSelect, QString(), 30, true);
    addressBookTable->addColumn(kIndex, kIndex, 60);
    addressBookTable->addColumn(kNameColumn, kNameColumn, 200);
    addressBookTable->addColumn(kFaxNumber, kFaxNumber, 160);
    addressBookTable->setColumnLimits(kFaxNumber, kFaxNumberMinimumWidth, kFaxNumberMaximumWidth);
    addressBookTable->setDataSource(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(itemSelectedIndex);
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(addButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addressBookTitleBar);
    layout->addWidget(addressBookTable);
    layout->addLayout(buttons);
    setFixedSize(700, 420);
    FocusOrder::chain({groupSelection.at(0), groupSelection.at(1), groupSelection.at(2), searchOptionPopUp,
                       searchField, addressBookTable, refreshButton, deleteButton, addButton});

    connect(searchField, &QLineEdit::returnPressed, this, [this] { searchPreferences(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addButtonClicked(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteButtonClicked(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { refreshButtonClicked(); });

    initializeLocalization();
    addAddressWindow->hide();
    addAddressGroupWindow->hide();
    // No radio button is checked yet, which getSelectedGroup reports as kind 0, so the pop-up is
    // filled for individuals.
    refreshSearchOptionButton();
    // setImageForHeader flips the state it finds. Starting from tag 1 makes it take the "off"
    // branch, which leaves an unchecked header, cleared marks and tag 0.
    addressBookTable->setHeaderTag(kSelect, 1);
    setImageForHeader();
    // Blocked so that the initial check does not run radioButtonSelectionDidChange before a book
    // is loaded.
    const QSignalBlocker blocker(groupSelection.first());
    groupSelection.first()->setChecked(true);
}

TMXAddressBookView::~TMXAddressBookView() = default;

void TMXAddressBookView::initializeLocalization()
{
    NSObjectLocalizationExtension::localizedStrings(this);
}

// Setting the flag announces the change, while clearing it is silent. A caller that clears it and
// wants the page to notice must call postValueChanged itself, as refreshButtonClicked does.
void TMXAddressBookView::setIsDirty(bool dirty)
{
    m_isDirty = dirty;
    if (dirty)
        postValueChanged();
    setIsModified(dirty);
}

void TMXAddressBookView::installMaker()
{
    // Settings that are not a TMXAddressBookModel, or are null, give no view.
    TMXAddressBookPageView::setMaker([](const std::shared_ptr<TMXAddressBookSettings>& settings) {
        return std::dynamic_pointer_cast<TMXAddressBookModel>(settings) ? new TMXAddressBookView : nullptr;
    });
}

// The single-group flag comes first because it decides which ranges and columns apply. The
// metadata must precede the entries, since setAddressBookEntries sizes the marks from it. Settings
// of another type leave the view with neither metadata nor entries, hence an empty table.
void TMXAddressBookView::loadFromSettings(const std::shared_ptr<TMXAddressBookSettings>& settings)
{
    const auto model = std::dynamic_pointer_cast<TMXAddressBookModel>(settings);
    m_settings = settings;
    setIsDirty(false);
    setIsSingleGroup(model && model->isSingleGroup());
    if (model && model->isSingleGroup())
        setGroupStringBasedUponSingleGroup();
    else
        setIsEmailBookAvailable(model && model->isEmailBookAvailable());
    setEntriesMetaData(model ? model->getMetaData() : nullptr);
    setAddressBookEntries(model ? &model->getIndividualEntries() : nullptr);
}

// The list shares the entry objects with the model instead of copying them, so a later in-place
// edit is visible through it too. Without a book the list is empty.
QVariantList TMXAddressBookView::addressBookEntries() const
{
    QVariantList entries;
    if (m_addressBookEntries) {
        for (const auto& entry : *m_addressBookEntries)
            entries.append(QVariant::fromValue(entry));
    }
    return entries;
}

// Stores the pointer without taking ownership. The marks start again from clear, because old
// offsets may mean other records in the new book.
void TMXAddressBookView::setAddressBookEntries(TMXAddressbookEntryArray* entries)
{
    m_addressBookEntries = entries;
    reloadSelectedItemsArray();
    addressBookTable->reloadData();
}

// Returns the kind, 0 when no button is checked. It is not const because it can move the
// selection: a single-group book has no kind 2, so a checked third button is replaced by the
// second.
int TMXAddressBookView::getSelectedGroup()
{
    int row = 0;
    for (int i = 0; i < groupSelection.size(); ++i) {
        if (groupSelection.at(i)->isChecked())
            row = i;
    }
    if (m_isSingleGroup && row >= 2) {
        // Checking the second button would otherwise start radioButtonSelectionDidChange, which
        // itself asks for the selected group.
        const QSignalBlocker blocker(groupSelection.at(1));
        groupSelection.at(1)->setChecked(true);
        row = 1;
    }
    return row;
}

// Gives where a kind's records start in the book and how many there are. Kind 1 reads the
// single-group range instead of the fax-group range on single-group devices, so callers need not
// tell the two apart.
TMXAddressBookView::EntryRange TMXAddressBookView::rangeOfKind(int kind) const
{
    if (!m_entriesMetaData)
        return {};
    const _EntryMetaData& m = *m_entriesMetaData;
    switch (kind) {
    case 0:
        return {int(m.individualStartEntry), int(m.individualCount)};
    case 1:
        return m_isSingleGroup ? EntryRange {int(m.singleGroupStartEntry), int(m.singleGroupCount)}
                               : EntryRange {int(m.faxGroupStartEntry), int(m.faxGroupCount)};
    default:
        return {int(m.emailGroupStartEntry), int(m.emailGroupCount)};
    }
}

int TMXAddressBookView::getSelectedGroupStartIndex()
{
    return startOfKind(getSelectedGroup());
}

// Takes a position in the whole book, not a table row. It returns null when no book is set or the
// position is outside it, and callers rely on that instead of checking first. It does not check
// that the position belongs to the selected kind.
std::shared_ptr<TMXAddressbookEntry> TMXAddressBookView::entryAt(int position) const
{
    if (!m_addressBookEntries || position < 0 || position >= m_addressBookEntries->size())
        return nullptr;
    return m_addressBookEntries->at(position);
}

// Turns a table row into a position in the book. If fax groups start at 200, row 3 is position
// 203; with a search result whose index list is 205, 212, row 1 is position 212. A row outside the
// result gives -1.
int TMXAddressBookView::positionOfRow(int row)
{
    if (m_isStringSearched)
        return row >= 0 && row < m_indexArray.size() ? m_indexArray.at(row) : -1;
    return getSelectedGroupStartIndex() + row;
}

// Turns a table row into the record's offset within its kind, the index used for marks. With a
// kind starting at 200 and a search row at position 212, the mark is 12, so marks do not depend on
// what the search shows.
int TMXAddressBookView::markIndexOfRow(int row)
{
    const int position = positionOfRow(row);
    return position < 0 ? -1 : position - getSelectedGroupStartIndex();
}

int TMXAddressBookView::numberOfRowsInTableView(TMXFeatureTableView*)
{
    if (!m_entriesMetaData)
        return 0;
    // The found entries and m_indexArray are filled side by side, so this count also bounds the
    // rows that positionOfRow can translate.
    return m_isStringSearched ? int(m_searchItemsArray.size()) : countOfKind(getSelectedGroup());
}

// Supplies one cell. An invalid value leaves it blank, as for a row without an entry. The fax
// number column has two uses: the number for individuals, the member count for groups.
QVariant TMXAddressBookView::objectValueForTableColumnRow(
    TMXFeatureTableView*, const QString& column, int row)
{
    const auto entry = entryAt(positionOfRow(row));
    if (!entry)
        return {};
    const int kind = getSelectedGroup();
    if (column == kSelect) {
        // The mark can fall outside the array while the kind is being switched: the table may be
        // drawn with the old search result after the marks were rebuilt for the new kind.
        const int mark = markIndexOfRow(row);
        if (mark < 0 || mark >= m_selectedItemsArray.size())
            return {};
        return m_selectedItemsArray.at(mark) == kOne ? 1 : 0;
    }
    if (column == kIndex)
        return QString::number(entry->entryNumber() - startOfKind(kind));
    if (column == kNameColumn)
        return entry->name();
    if (kind != 0) {
        if (column != kFaxNumber)
            return {};
        const int members = entry->getGroupEntryCount();
        if (members > 0)
            return QString::number(members);
        // A named group without members shows 0, while an unnamed, unused record stays blank.
        return entry->name().isEmpty() ? QVariant() : QVariant(kZero);
    }
    if (column == kFaxNumber)
        return entry->phoneNumber();
    if (column == kEmail)
        return entry->emailAddress();
    return {};
}

// The incoming value is ignored and the stored mark is flipped. Clearing one mark also unchecks
// the header, since not every record is marked any longer; setting one leaves the header as it is.
void TMXAddressBookView::setObjectValueForTableColumnRow(
    TMXFeatureTableView*, const QVariant&, const QString& column, int row)
{
    const int mark = markIndexOfRow(row);
    if (column != kSelect || mark < 0 || mark >= m_selectedItemsArray.size())
        return;
    if (m_selectedItemsArray.at(mark) == kZero) {
        m_selectedItemsArray[mark] = kOne;
    } else {
        m_selectedItemsArray[mark] = kZero;
        deselectHeaderOfColumn();
    }
    addressBookTable->reloadData();
}

// Cells are never edited in place. The request opens the edit dialog as a side effect and the
// answer is false in each case. The row is first turned into an offset within the kind, so this
// also works on a search result.
bool TMXAddressBookView::shouldEditTableColumnRow(TMXFeatureTableView*, const QString& column, int row)
{
    if (column == kSelect)
        return false;
    const int position = positionOfRow(row);
    if (position >= 0)
        addItemAtRow(position - getSelectedGroupStartIndex());
    return false;
}

void TMXAddressBookView::didClickTableColumn(TMXFeatureTableView*, const QString& column)
{
    if (column == kSelect)
        setImageForHeader();
}

// Flips the header checkbox: tag 0 means unchecked, so a click marks the records and sets tag 1,
// and the next click clears them and returns to tag 0. Image, marks and tag have to change
// together.
void TMXAddressBookView::setImageForHeader()
{
    if (addressBookTable->headerTag(kSelect) == 0) {
        addressBookTable->setHeaderImage(kSelect, kCheckboxOnState);
        addAllRowsToSet();
        addressBookTable->setHeaderTag(kSelect, 1);
    } else {
        addressBookTable->setHeaderImage(kSelect, kCheckboxOffState);
        removeAllSelectedObjects();
        addressBookTable->setHeaderTag(kSelect, 0);
    }
    addressBookTable->reloadData();
}

// Marks each record of the kind, including those that a search result hides; deleteButtonClicked
// sorts those out.
void TMXAddressBookView::addAllRowsToSet()
{
    m_selectedItemsArray.fill(kOne);
}

void TMXAddressBookView::removeAllSelectedObjects()
{
    m_selectedItemsArray.fill(kZero);
}

// Resets the header's image and tag only. The marks stay, and the next header click will mark all
// records again.
void TMXAddressBookView::deselectHeaderOfColumn()
{
    addressBookTable->setHeaderImage(kSelect, kCheckboxOffState);
    addressBookTable->setHeaderTag(kSelect, 0);
}

// Makes one clear mark per record of the selected kind. It has to run whenever the kind, the
// metadata or the book changes, or the offsets no longer match.
void TMXAddressBookView::reloadSelectedItemsArray()
{
    m_selectedItemsArray = QStringList(std::max(0, countOfKind(getSelectedGroup())), kZero);
}

void TMXAddressBookView::addButtonClicked()
{
    // While a search result is shown, the click only returns to the full list. The current row can
    // be used directly below because without a search a row equals the record's offset within the
    // kind.
    if (m_isStringSearched) {
        refreshSearchField();
        addressBookTable->reloadData();
        addressBookTable->clearSelection();
        return;
    }
    const int row = addressBookTable->currentRow();
    if (row >= 0 && addressBookTable->selectionModel()->isRowSelected(row, {}))
        addItemAtRow(row);
}

// The argument is an offset within the selected kind, not a row of a search result. The entry and
// the metadata are checked here, and both edit methods use them without checking again.
void TMXAddressBookView::addItemAtRow(int row)
{
    const int kind = getSelectedGroup();
    const int position = startOfKind(kind) + row;
    if (row < 0 || !entryAt(position) || !m_entriesMetaData)
        return;
    if (kind == 0)
        editIndividual(position);
    else
        editGroup(position, kind);
}

// Runs the modal group dialog on an existing record and stores the result if it was confirmed. The
// position must hold an entry and the metadata must be set, which addItemAtRow ensures.
void TMXAddressBookView::editGroup(int position, int kind)
{
    const auto entry = entryAt(position);
    TMXAddAddressGroupWindow* dialog = addAddressGroupWindow;
    dialog->resetNameTextField();
    dialog->setIsFaxGroup(kind == 1);
    if (kind == 1)
        dialog->setIsSingleGroup(m_isSingleGroup);
    dialog->setIndex(entry->entryNumber() - startOfKind(kind));
    dialog->setEditsExistingRecord(!entry->name().isEmpty());
    dialog->setName(entry->name());
    const char* title = m_isSingleGroup ? "Add Group" : kind == 1 ? "Add Fax Group" : "Add Email Group";
    dialog->setWindowTitle(TMXShellServices::translated(QLatin1String(title)));
    dialog->setIndividualArray(m_addressBookEntries, m_entriesMetaData);
    dialog->setEditedGroupEntry(entry);
    dialog->setTextLimitForName(int(m_entriesMetaData->nameSize));
    dialog->reInitialize();
    dialog->exec();
    if (!dialog->isAddClicked())
        return;
    // The record is changed in place, so its number and flags stay as they were. It gets a member
    // list of its own, copied from the dialog.
    entry->setName(compressed(dialog->name()));
    entry->setGroupEntries(std::make_shared<QStringList>(dialog->selectedItemsArray()));
    setIsDirty(true);
    if (m_isStringSearched)
        reloadSearchItemsArray();
    addressBookTable->reloadData();
}

// Runs the modal dialog for one individual and, if confirmed, puts a new entry object in its
// place. Cancelling leaves the book untouched. The same preconditions hold as for editGroup.
void TMXAddressBookView::editIndividual(int position)
{
    const auto entry = entryAt(position);
    // Single-group books carry e-mail addresses for individuals even though they have no separate
    // email groups.
    const bool withEmail = m_isEmailBookAvailable || m_isSingleGroup;
    TMXAddAddressWindow* dialog = addAddressWindow;
    dialog->resetAllTextFields();
    dialog->setIndex(entry->entryNumber() - startOfKind(0));
    dialog->setEditsExistingRecord(
        !entry->name().isEmpty() || !entry->phoneNumber().isEmpty() || !entry->emailAddress().isEmpty());
    dialog->setName(entry->name());
    dialog->setFaxNumber(entry->phoneNumber());
    if (withEmail)
        dialog->setEmailAddress(entry->emailAddress());
    dialog->setTextLimitForName(int(m_entriesMetaData->nameSize), int(m_entriesMetaData->phoneNumberSize),
        int(m_entriesMetaData->emailAddressSize));
    dialog->reInitialize();
    dialog->showEmailField(withEmail);
    dialog->exec();
    if (!dialog->isAddClicked())
        return;
    // A fresh entry replaces the old one, so the number and both flags, which the dialog does not
    // edit, must be carried over by hand.
    auto edited = std::make_shared<TMXAddressbookEntry>();
    edited->setEntryNumber(entry->entryNumber());
    edited->setGroupFlag(entry->groupFlag());
    edited->setBusyFlag(entry->busyFlag());
    edited->setName(compressed(dialog->name()));
    edited->setPhoneNumber(dialog->faxNumber());
    if (withEmail)
        edited->setEmailAddress(dialog->emailAddress());
    (*m_addressBookEntries)[position] = edited;
    // Group member lists count from the first individual: with individuals starting at 0, position
    // 4 is element 4 of each list. A person who no longer has a fax number or e-mail address is
    // taken out of the groups that need one.
    const int member = position - int(m_entriesMetaData->individualStartEntry);
    if (!m_isSingleGroup && edited->phoneNumber().isEmpty())
        deleteEntryFromFaxGroups(member);
    if (!m_isSingleGroup && m_isEmailBookAvailable && edited->emailAddress().isEmpty())
        deleteEntryFromEmailGroups(member);
    // The search result still holds the replaced object, so it is fetched again by position. The
    // record stays in the result even if its new name no longer matches the search.
    if (m_isStringSearched)
        reloadSearchItemsArray();
    addressBookTable->reloadData();
    setIsDirty(true);
}

// Blanks the marked records after asking, then ends any search. Marks on hidden records survive
// because the mark array is not rebuilt here.
void TMXAddressBookView::deleteButtonClicked()
{
    // Only records the user sees marked are deleted: while a search result is shown, marks on the records
    // it hides (the header marks every record of the kind) stay for when those records are shown again.
    QSet<int> shown;
    // Converts the found positions to offsets within the kind so they can be compared with marks:
    // positions 205 and 212 in a kind starting at 200 become 5 and 12.
    if (m_isStringSearched)
        for (int position : std::as_const(m_indexArray))
            shown.insert(position - getSelectedGroupStartIndex());
    QList<int> marked;
    bool hiddenMarks = false;
    for (int mark = 0; mark < m_selectedItemsArray.size(); ++mark) {
        if (m_selectedItemsArray.at(mark) != kOne)
            continue;
        if (!m_isStringSearched || shown.contains(mark))
            marked.append(mark);
        else
            hiddenMarks = true;
    }
    if (marked.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithTitle(
            {}, QStringLiteral("No entries are selected for deletion"), {}, {}, {}, QStringLiteral("!"));
        deselectHeaderOfColumn();
        return;
    }
    // With hidden marks the question is put together from two translated parts and already
    // contains its question mark, so the call below passes no mark of its own.
    const QString question = hiddenMarks
        ? TMXShellServices::translated(QStringLiteral("Delete selected addresses"), QStringLiteral("?"))
            + QStringLiteral("\n\n") + TMXShellServices::translated(kHiddenMarksNote)
        : QStringLiteral("Delete selected addresses");
    const int answer = TMXShellServices::runTMXAlertPanelWithTitle({}, question, QStringLiteral("No"),
        QStringLiteral("Yes"), {}, hiddenMarks ? QString() : QStringLiteral("?"));
    // "Yes" is the alternate button; any other answer keeps the records.
    if (answer != DesktopServices::kAlternateButton)
        return;
    // Records are blanked, not removed, so the remaining offsets stay valid during the loop.
    for (int mark : std::as_const(marked)) {
        deleteItemAt(mark);
        m_selectedItemsArray[mark] = kZero;
    }
    refreshSearchField();
    addressBookTable->reloadData();
    setIsDirty(true);
    deselectHeaderOfColumn();
}

// Empties one record, given by its offset within the selected kind, while its entry object keeps
// its place and number. A group loses its name and member list. An individual loses its name,
// number and address, and its member marks are cleared too.
void TMXAddressBookView::deleteItemAt(int row)
{
    if (row < 0)
        return;
    const int kind = getSelectedGroup();
    const auto entry = entryAt(startOfKind(kind) + row);
    if (!entry)
        return;
    entry->setName(QString());
    if (kind != 0) {
        entry->setGroupEntries(nullptr);
        return;
    }
    entry->setPhoneNumber(QString());
    entry->setEmailAddress(QString());
    // For individuals the offset within the kind is also the member index, so it can be passed on
    // unchanged.
    deleteEntryFromFaxGroups(row);
    deleteEntryFromEmailGroups(row);
}

// Clears one individual's member mark in the fax groups. Groups with no list, as after deletion,
// or with a list too short for the index are skipped.
void TMXAddressBookView::deleteEntryFromFaxGroups(int memberIndex)
{
    if (!m_entriesMetaData)
        return;
    for (uint32_t i = 0; i < m_entriesMetaData->faxGroupCount; ++i) {
        const auto group = entryAt(int(m_entriesMetaData->faxGroupStartEntry + i));
        if (group && group->groupEntries() && memberIndex >= 0 && memberIndex < group->groupEntries()->size()
            && group->groupEntries()->at(memberIndex) == kOne)
            (*group->groupEntries())[memberIndex] = kZero;
    }
}

void TMXAddressBookView::deleteEntryFromEmailGroups(int memberIndex)
{
    if (!m_entriesMetaData)
        return;
    for (uint32_t i = 0; i < m_entriesMetaData->emailGroupCount; ++i) {
        const auto group = entryAt(int(m_entriesMetaData->emailGroupStartEntry + i));
        if (group && group->groupEntries() && memberIndex >= 0 && memberIndex < group->groupEntries()->size()
            && group->groupEntries()->at(memberIndex) == kOne)
            (*group->groupEntries())[memberIndex] = kZero;
    }
}

// Switches the table to the newly selected kind. Marks, search and header state all belong to the
// old kind, so each is reset.
void TMXAddressBookView::radioButtonSelectionDidChange()
{
    const int kind = getSelectedGroup();
    if (kind == 0) {
        addressBookTable->setColumnLimits(kEmail, kEmailWidth, kEmailMaximumWidth);
        addressBookTable->setColumnWidthOf(kEmail, kEmailWidth);
        addressBookTable->setHeaderTitle(kFaxNumber, TMXShellServices::translated(kFaxNumber));
    } else {
        // The e-mail column is squeezed to zero width for groups instead of being removed, so
        // switching back to individuals only has to restore its limits and width.
        addressBookTable->setColumnLimits(kEmail, 0, 0);
        addressBookTable->setColumnWidthOf(kEmail, 0);
        addressBookTable->setHeaderTitle(
            kFaxNumber, TMXShellServices::translated(QStringLiteral("No. Of Members")));
    }
    reloadSelectedItemsArray();
    addressBookTable->reloadData();
    refreshSearchField();
    addressBookTable->reloadData();
    refreshSearchOptionButton();
    deselectHeaderOfColumn();
}

void TMXAddressBookView::refreshSearchOptionButton()
{
    // The blank first item only heads the list: a search field that looks ready must find something, so
    // the pop-up keeps the user's option where the kind still offers it and otherwise offers Name.
    const int chosen = searchOptionPopUp->currentData().toInt();
    searchOptionPopUp->clear();
    searchOptionPopUp->addItem(QString());
    searchOptionPopUp->addItem(TMXShellServices::translated(QStringLiteral("Name")), int(kOptionName));
    if (getSelectedGroup() == 0) {
        searchOptionPopUp->addItem(
            TMXShellServices::translated(QStringLiteral("Number")), int(kOptionNumber));
        if (m_isEmailBookAvailable)
            searchOptionPopUp->addItem(
                TMXShellServices::translated(QStringLiteral("Email")), int(kOptionEmail));
    }
    // If Email was chosen and the user switches to groups, the search for it finds nothing and
    // Name is selected. Testing for more than 0 also rules out the blank heading at index 0.
    const int kept = searchOptionPopUp->findData(chosen);
    searchOptionPopUp->setCurrentIndex(kept > 0 ? kept : searchOptionPopUp->findData(int(kOptionName)));
}

// Ends the search by dropping the flag. The old result arrays remain but are no longer read for
// rows. The table is not redrawn here, so callers reload it.
void TMXAddressBookView::refreshSearchField()
{
    m_isStringSearched = false;
    searchField->clear();
}

// Runs when Return is pressed in the search field. Empty text starts no new search and leaves the
// current view. A search without matches still counts as shown and gives an empty table.
void TMXAddressBookView::searchPreferences()
{
    const QString text = searchField->text();
    if (!text.isEmpty()) {
        // The flag is off while the result arrays are rebuilt, so the table does not translate
        // rows through a half-filled list.
        m_isStringSearched = false;
        addressBookTable->reloadData();
        searchEntriesByType(getSelectedGroup(), text);
        m_isStringSearched = true;
    }
    addressBookTable->reloadData();
    searchField->clear();
}

// Fills the result arrays from the records of one kind. Groups are searched by name whatever the
// pop-up says. All marks are cleared at the end, so marks on hidden records can only come from a
// later click on the header.
void TMXAddressBookView::searchEntriesByType(int type, const QString& searchString)
{
    m_searchItemsArray.clear();
    m_indexArray.clear();
    m_lastSearchType = type;
    const int start = startOfKind(type);
    const int end = start + countOfKind(type);
    if (type != 0) {
        searchByName(start, end, searchString);
    } else {
        switch (searchOptionPopUp->currentData().toInt()) {
        case kOptionNone: // the heading, chosen by hand: the name is what a person looks for first
        case kOptionName:
            searchByName(start, end, searchString);
            break;
        case kOptionEmail:
            searchByEmail(searchString);
            break;
        case kOptionNumber:
            searchByFaxNumber(searchString);
            break;
        default:
            break;
        }
    }
    removeAllSelectedObjects();
}

// Searches the half-open range from startIndex up to but not including endIndex, ignoring case:
// "mil" finds "Emil". Each match goes into both arrays, which must keep the same length and order.
void TMXAddressBookView::searchByName(int startIndex, int endIndex, const QString& searchString)
{
    const QString lower = searchString.toLower();
    for (int p = startIndex; p < endIndex; ++p) {
        const auto entry = entryAt(p);
        if (entry && !entry->name().isEmpty() && entry->name().toLower().contains(lower)) {
            m_searchItemsArray.append(entry);
            m_indexArray.append(p);
        }
    }
}

void TMXAddressBookView::searchByEmail(const QString& searchString)
{
    const QString lower = searchString.toLower();
    const int start = startOfKind(0);
    for (int p = start; p < start + countOfKind(0); ++p) {
        const auto entry = entryAt(p);
        if (entry && !entry->emailAddress().isEmpty() && entry->emailAddress().toLower().contains(lower)) {
            m_searchItemsArray.append(entry);
            m_indexArray.append(p);
        }
    }
}

// Compares the number as stored, spaces included: "201 555" is found in "+49 201 555 0140",
// "201555" is not.
void TMXAddressBookView::searchByFaxNumber(const QString& searchString)
{
    const int start = startOfKind(0);
    for (int p = start; p < start + countOfKind(0); ++p) {
        const auto entry = entryAt(p);
        if (entry && !entry->phoneNumber().isEmpty() && entry->phoneNumber().contains(searchString)) {
            m_searchItemsArray.append(entry);
            m_indexArray.append(p);
        }
    }
}

// Fetches the found entries again from the same positions, which is needed once an entry object
// has been replaced. It does not repeat the search, so the index list and the row count stay as
// they are.
void TMXAddressBookView::reloadSearchItemsArray()
{
    m_searchItemsArray.clear();
    for (int position : m_indexArray)
        m_searchItemsArray.append(entryAt(position));
}

void TMXAddressBookView::refreshButtonClicked()
{
    // The book read again replaces the one shown: unsaved edits go only when the user agrees.
    const bool hadEdits = isModified();
    if (hadEdits && !TMXPaneSupport::askToLeaveUnsaved())
        return;
    refreshSearchField();
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    std::shared_ptr<TMXPage> page;
    // The page may appear under either of two labels, so the address book label is tried when the
    // directory label finds nothing.
    if (const auto setting = printer ? printer->deviceSetting<TMXDeviceSetting>() : nullptr) {
        const TMXTranslation translate = [](const QString& key) { return TMXShellServices::translated(key); };
        page = setting->getPageForLabel(TMXSettings::kDirectory, translate);
        if (!page)
            page = setting->getPageForLabel(TMXSettings::kAddressBook, translate);
    }
    const auto model = page && !page->childControls().isEmpty()
        ? std::dynamic_pointer_cast<TMXAddressBookModel>(page->childControls().first())
        : nullptr;
    // A model can only have been found through a selected printer, so the printer is not null
    // here. The metadata is again set before the entries.
    if (model && model->initUserBasedAddressBookData(*printer)) {
        m_settings = model;
        setEntriesMetaData(model->getMetaData());
        setAddressBookEntries(&model->getIndividualEntries());
    } else if (model) {
        // The read emptied the model's entries: one empty mark per row, nothing to open.
        reloadSelectedItemsArray();
    }
    addressBookTable->reloadData();
    if (hadEdits) {
        // Nothing shown is unsaved any more: the page's Save follows.
        setIsDirty(false);
        // setIsDirty(false) does not announce the change, so it is done explicitly here.
        postValueChanged();
    }
}

// Shows or hides the email group button together with the e-mail column. When the column goes, the
// fax column takes its width, for example 145 + 225 = 370, so the table stays filled.
void TMXAddressBookView::showEmailBook(bool show)
{
    QRadioButton* emailGroups = groupSelection.at(2);
    emailGroups->setVisible(show);
    emailGroups->setEnabled(show);
    if (!show) {
        if (addressBookTable->hasColumn(kFaxNumber) && addressBookTable->hasColumn(kEmail)) {
            const int width
                = addressBookTable->columnWidthOf(kFaxNumber) + addressBookTable->columnWidthOf(kEmail);
            addressBookTable->removeColumn(kEmail);
            addressBookTable->setColumnWidthOf(kFaxNumber, width);
        }
        return;
    }
    groupSelection.at(1)->setText(TMXShellServices::translated(QStringLiteral("Fax Groups")));
    addEmailColumn();
}

// Does nothing if the column exists, so it can be called repeatedly. The fax column is first
// narrowed to its minimum to make room.
void TMXAddressBookView::addEmailColumn()
{
    if (addressBookTable->hasColumn(kEmail))
        return;
    addressBookTable->setColumnWidthOf(kFaxNumber, addressBookTable->minimumWidthOf(kFaxNumber));
    addressBookTable->addColumn(kEmail, TMXShellServices::translated(kEmail), kEmailWidth);
    addressBookTable->setColumnLimits(kEmail, kEmailWidth, kEmailMaximumWidth);
    addressBookTable->setColumnWidthOf(kEmail, kEmailWidth);
    addressBookTable->reloadData();
}

// Keeps the flag, the table, the individual's dialog and the search options in step. The pop-up is
// refilled last because it offers Email according to the flag.
void TMXAddressBookView::setIsEmailBookAvailable(bool available)
{
    m_isEmailBookAvailable = available;
    showEmailBook(available);
    addAddressWindow->setIsEmailBookAvailable(available);
    refreshSearchOptionButton();
}

// Sets up the single-group layout: no email group button, and the second button renamed to
// "Groups". showEmailBook(false) also removes the e-mail column, so it is added back afterwards,
// because individuals still have addresses here.
void TMXAddressBookView::setGroupStringBasedUponSingleGroup()
{
    showEmailBook(false);
    groupSelection.at(1)->setText(TMXShellServices::translated(QStringLiteral("Groups")));
    addEmailColumn();
    addAddressWindow->setIsEmailBookAvailable(true);
}
