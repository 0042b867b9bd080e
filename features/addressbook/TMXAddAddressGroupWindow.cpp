/*
 * Runs a modal form in which a group gets a name and a set of members. The member marks live in
 * m_selectedItemsArray as "1" or "0", indexed by member position, while the table shows just the
 * individuals isListed accepts, so a row passes through getIndexOfNonEmptyEntryAt before it
 * reaches a mark. The table pulls its cells from this object and sends ticks back to it. The group
 * kind and the individuals have to be set before the edited entry. Add closes the dialog once the
 * name and member-count checks pass, and isAddClicked() then tells that run from a cancelled one.
 */
#include "features/addressbook/TMXAddAddressGroupWindow.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXFeatureTableView.h"
#include "features/addressbook/_EntryMetaData.h"
#include "platform/gui/FocusOrder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace TMXFeature;

namespace {

const QString kSelect = QStringLiteral("Select");
const QString kIndex = QStringLiteral("Index");
const QString kNameColumn = QStringLiteral("Name");
const QString kFaxNumber = QStringLiteral("Fax Number");
const QString kEmailAddressColumn = QStringLiteral("Email Address");

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TMXAddAddressGroupWindow::TMXAddAddressGroupWindow(QWidget* parent)
    : QDialog(parent), indexLabel(named(new QLabel(this), "indexLabel")),
      nameGroupTextField(named(new TMXRestrictedTextField(this), "nameGroupTextField")),
      groupTableView(named(new TMXFeatureTableView(this), "groupTableView")),
      cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton")),
      addButton(named(new QPushButton(QStringLiteral("Add"), this), "addButton")),
      indexLabelTextField(named(new QLabel(QStringLiteral("Index"), this), "indexLabelTextField")),
      nameLabel(named(new QLabel(QStringLiteral("Name"), this), "nameLabel"))
{
    setModal(true);
    groupTableView->addColumn(kSelect, QString(), 30, true);
    groupTableView->addColumn(kIndex, kIndex, 50);
    groupTableView->addColumn(kNameColumn, kNameColumn, 160);
    groupTableView->addColumn(kFaxNumber, kFaxNumber, 296);
    groupTableView->addColumn(kEmailAddressColumn, kEmailAddressColumn, 0);
    groupTableView->setMinimumSize(560, 260);
    auto* grid = new QGridLayout(this);
    grid->addWidget(indexLabelTextField, 0, 0);
    grid->addWidget(indexLabel, 0, 1);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(nameGroupTextField, 1, 1);
    grid->addWidget(groupTableView, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(addButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    FocusOrder::chain({nameGroupTextField, groupTableView, cancelButton, addButton});
    addButton->setDefault(true);
    connect(addButton, &QPushButton::clicked, this, [this] { addButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });
    initializeLocalization();
}

// Colons go on after the localisation call, so that it sees the bare texts. This must run once, as
// a second pass would append a second colon.
void TMXAddAddressGroupWindow::initializeLocalization()
{
    NSObjectLocalizationExtension::localizedStrings(this);
    addColonsToRequiredOutlets();
}

void TMXAddAddressGroupWindow::addColonsToRequiredOutlets()
{
    for (QLabel* label : {indexLabelTextField, nameLabel})
        label->setText(label->text() + QStringLiteral(" :"));
}

// Prepares a dialog object that is used again: the header box returns to its off image, so the
// next click on it marks the listed rows instead of clearing them.
void TMXAddAddressGroupWindow::reInitialize()
{
    nameGroupTextField->setFocus();
    nameGroupTextField->setAllowedCharacters(kNameAllowedCharacters);
    nameGroupTextField->setUnallowedCharacters(kNameUnallowedCharacters);
    groupTableView->setHeaderImage(kSelect, kCheckboxOffState);
}

void TMXAddAddressGroupWindow::setEditsExistingRecord(bool existing)
{
    addButton->setText(
        TMXShellServices::translated(existing ? QStringLiteral("OK") : QStringLiteral("Add")));
}

void TMXAddAddressGroupWindow::setIndex(int index)
{
    indexLabel->setText(QString::number(index));
}

QString TMXAddAddressGroupWindow::name() const
{
    return nameGroupTextField->text();
}

void TMXAddAddressGroupWindow::setName(const QString& name)
{
    nameGroupTextField->setStringValue(name);
}

void TMXAddAddressGroupWindow::resetNameTextField()
{
    nameGroupTextField->setStringValue(QString());
}

void TMXAddAddressGroupWindow::setTextLimitForName(int limit)
{
    nameGroupTextField->setLengthLimit(limit);
}

// Swaps the visible address column by giving the other one a width and limits of 0. The flag is
// stored before the column check because isListed reads it too. The listed rows change with the
// flag, but the reload comes from setEditedGroupEntry.
void TMXAddAddressGroupWindow::setIsFaxGroup(bool faxGroup)
{
    m_isFaxGroup = faxGroup;
    TMXFeatureTableView* t = groupTableView;
    if (!t->hasColumn(kFaxNumber))
        return;
    if (faxGroup) {
        t->setColumnLimits(kFaxNumber, 0, 300);
        t->setColumnWidthOf(kFaxNumber, 296);
        t->setColumnLimits(kEmailAddressColumn, 0, 0);
        t->setColumnWidthOf(kEmailAddressColumn, 0);
        t->setHeaderTitle(kFaxNumber, TMXShellServices::translated(kFaxNumber));
    } else {
        t->setColumnLimits(kFaxNumber, 0, 0);
        t->setColumnWidthOf(kFaxNumber, 0);
        t->setColumnLimits(kEmailAddressColumn, 0, 300);
        t->setColumnWidthOf(kEmailAddressColumn, 296);
        t->setHeaderTitle(kEmailAddressColumn, TMXShellServices::translated(kEmailAddressColumn));
    }
}

// Shares the space of one address column between two, 148 + 148 = 296. Leaving single-group mode
// restores the fax layout whatever m_isFaxGroup says, so an e-mail group needs
// setIsFaxGroup(false) after this call.
void TMXAddAddressGroupWindow::setIsSingleGroup(bool singleGroup)
{
    m_isSingleGroup = singleGroup;
    TMXFeatureTableView* t = groupTableView;
    if (singleGroup) {
        t->setHeaderTitle(kFaxNumber, TMXShellServices::translated(kFaxNumber));
        t->setHeaderTitle(kEmailAddressColumn, TMXShellServices::translated(kEmailAddressColumn));
        t->setColumnLimits(kEmailAddressColumn, 0, 148);
        t->setColumnWidthOf(kEmailAddressColumn, 148);
        t->setColumnWidthOf(kFaxNumber, 148);
    } else {
        t->setHeaderTitle(kEmailAddressColumn, QString());
        t->setColumnWidthOf(kFaxNumber, 296);
        t->setColumnWidthOf(kEmailAddressColumn, 0);
    }
}

// Makes this object the table's data source. It has to come before setEditedGroupEntry, which
// takes the number of marks from the metadata.
void TMXAddAddressGroupWindow::setIndividualArray(
    const TMXAddressbookEntryArray* individuals, const _EntryMetaData* entryMetaData)
{
    m_individualArray = individuals;
    m_groupEntryMetaData = entryMetaData;
    groupTableView->setDataSource(this);
}

// Copies the entry's marks, so ticking rows does not touch the entry and Cancel has nothing to
// undo. Without marks to copy, the list starts with one "0" per individual: a count of 200 gives
// 200 zeros.
void TMXAddAddressGroupWindow::setEditedGroupEntry(const std::shared_ptr<TMXAddressbookEntry>& entry)
{
    m_editedGroupEntry = entry;
    if (entry && entry->groupEntries()) {
        m_selectedItemsArray = *entry->groupEntries();
    } else {
        const int count = m_groupEntryMetaData ? int(m_groupEntryMetaData->individualCount) : 0;
        m_selectedItemsArray = QStringList(count, QStringLiteral("0"));
    }
    groupTableView->reloadData();
}

// Member index 0 is the array position individualStartEntry: with a start of 10, member 3 is
// position 13. A negative index, a missing array or a position past the end gives null, so the -1
// of getIndexOfNonEmptyEntryAt can be passed straight in.
std::shared_ptr<TMXAddressbookEntry> TMXAddAddressGroupWindow::individualAt(int memberIndex) const
{
    if (!m_individualArray || !m_groupEntryMetaData || memberIndex < 0)
        return nullptr;
    const qsizetype position = qsizetype(m_groupEntryMetaData->individualStartEntry) + memberIndex;
    return position < m_individualArray->size() ? m_individualArray->at(position) : nullptr;
}

bool TMXAddAddressGroupWindow::isListed(const TMXAddressbookEntry& individual) const
{
    const bool hasFax = !individual.phoneNumber().isEmpty();
    const bool hasEmail = !individual.emailAddress().isEmpty();
    if (m_isSingleGroup)
        return hasFax || hasEmail;
    return m_isFaxGroup ? hasFax : hasEmail;
}

// Walks the individuals and counts the listed ones until the wanted row is reached. If members 0
// and 2 have a fax number and member 1 has none, row 1 of a fax group gives 2: listed is 0 at
// member 0, member 1 is skipped uncounted, and listed is 1 at member 2.
int TMXAddAddressGroupWindow::getIndexOfNonEmptyEntryAt(int row) const
{
    if (!m_groupEntryMetaData || row < 0)
        return -1;
    int listed = 0;
    for (uint32_t i = 0; i < m_groupEntryMetaData->individualCount; ++i) {
        const auto individual = individualAt(int(i));
        if (individual && isListed(*individual) && listed++ == row)
            return int(i);
    }
    return -1;
}

int TMXAddAddressGroupWindow::numberOfRowsInTableView(TMXFeatureTableView*)
{
    if (!m_groupEntryMetaData)
        return 0;
    int rows = 0;
    for (uint32_t i = 0; i < m_groupEntryMetaData->individualCount; ++i) {
        const auto individual = individualAt(int(i));
        rows += individual && isListed(*individual) ? 1 : 0;
    }
    return rows;
}

QVariant TMXAddAddressGroupWindow::objectValueForTableColumnRow(
    TMXFeatureTableView*, const QString& column, int row)
{
    const int i = getIndexOfNonEmptyEntryAt(row);
    const auto individual = individualAt(i);
    if (!individual)
        return {};
    if (column == kSelect)
        return i < m_selectedItemsArray.size() && m_selectedItemsArray.at(i) == QLatin1String("1") ? 1 : 0;
    if (column == kIndex)
        return QString::number(individual->entryNumber());
    if (column == kNameColumn)
        return individual->name();
    if (column == kFaxNumber)
        return individual->phoneNumber();
    if (column == kEmailAddressColumn)
        return individual->emailAddress();
    return {};
}

// A tick flips the stored mark and ignores the value passed in, so the mark list stays the one
// source of the state. Clearing a mark also resets the header box, which would otherwise go on
// showing a full selection.
void TMXAddAddressGroupWindow::setObjectValueForTableColumnRow(
    TMXFeatureTableView*, const QVariant&, const QString& column, int row)
{
    const int i = getIndexOfNonEmptyEntryAt(row);
    if (column != kSelect || i < 0 || i >= m_selectedItemsArray.size())
        return;
    const bool wasOn = m_selectedItemsArray.at(i) == QLatin1String("1");
    m_selectedItemsArray[i] = wasOn ? QStringLiteral("0") : QStringLiteral("1");
    if (wasOn)
        deselectHeaderOfColumn();
    groupTableView->reloadData();
}

void TMXAddAddressGroupWindow::didClickTableColumn(TMXFeatureTableView*, const QString& column)
{
    if (column == kSelect)
        setImageForSelectionHeader();
}

void TMXAddAddressGroupWindow::setImageForSelectionHeader()
{
    const bool selectNow = groupTableView->headerImage(kSelect) == kCheckboxOffState;
    groupTableView->setHeaderImage(kSelect, selectNow ? kCheckboxOnState : kCheckboxOffState);
    selectRows(selectNow);
    groupTableView->reloadData();
}

// Works through the listed rows, so marks of individuals hidden by the group kind keep their
// value.
void TMXAddAddressGroupWindow::selectRows(bool selected)
{
    const int rows = numberOfRowsInTableView(groupTableView);
    for (int row = 0; row < rows; ++row) {
        const int i = getIndexOfNonEmptyEntryAt(row);
        if (i >= 0 && i < m_selectedItemsArray.size())
            m_selectedItemsArray[i] = selected ? QStringLiteral("1") : QStringLiteral("0");
    }
}

void TMXAddAddressGroupWindow::deselectHeaderOfColumn()
{
    groupTableView->setHeaderImage(kSelect, kCheckboxOffState);
    groupTableView->setHeaderTag(kSelect, 0);
}

// Searches the groups of the current kind, which sit in the same array as the individuals at their
// own start and count; an e-mail group may therefore share a name with a fax group. Case is
// ignored.
bool TMXAddAddressGroupWindow::checkGroupNameAlreadyExists(const QString& name) const
{
    if (!m_groupEntryMetaData || !m_individualArray)
        return false;
    const _EntryMetaData& m = *m_groupEntryMetaData;
    const QString compressed
        = StringReplaceExtension::stringByCompressingWhitespaceTo(name, QStringLiteral(" "));
    uint32_t start = m.singleGroupStartEntry;
    uint32_t count = m.singleGroupCount;
    if (!m_isSingleGroup) {
        start = m_isFaxGroup ? m.faxGroupStartEntry : m.emailGroupStartEntry;
        count = m_isFaxGroup ? m.faxGroupCount : m.emailGroupCount;
    }
    // The sum is taken in 64 bits so that a large start plus count cannot wrap, and the array size
    // ends the loop when the metadata states more slots than exist.
    for (uint64_t p = start; p < uint64_t(start) + count && p < uint64_t(m_individualArray->size()); ++p) {
        const auto& group = m_individualArray->at(qsizetype(p));
        if (group && group->name().compare(compressed, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An unchanged name is let through before the search, since the search covers the edited group's
// own slot and would report it as a duplicate.
bool TMXAddAddressGroupWindow::checkModifiedGroupNameAlreadyExists() const
{
    const QString text = name();
    if (!m_editedGroupEntry || m_editedGroupEntry->name().isEmpty() || text.isEmpty()
        || m_editedGroupEntry->name() == text)
        return false;
    return checkGroupNameAlreadyExists(text);
}

// Reaching the limit is allowed: with a limit of 20, twenty marks pass and twenty-one fail.
// Outside single-group mode it reads the e-mail limit, so addButtonClicked skips it for fax
// groups.
bool TMXAddAddressGroupWindow::isSelectedItemsExceededMaxLimit() const
{
    if (!m_groupEntryMetaData)
        return false;
    const uint32_t limit = m_isSingleGroup ? m_groupEntryMetaData->singleGroupMemberLimit
                                           : m_groupEntryMetaData->emailGroupMemberLimit;
    return uint32_t(m_selectedItemsArray.count(QStringLiteral("1"))) > limit;
}

bool TMXAddAddressGroupWindow::checkIfAnyEntrySelected() const
{
    return m_selectedItemsArray.contains(QStringLiteral("1"));
}

// Checks run in the order name present, name unique, member count; the first failure shows a
// message and leaves the dialog open.
void TMXAddAddressGroupWindow::addButtonClicked()
{
    if (StringReplaceExtension::isEmptyString(name())) {
        TMXShellServices::runTMXAlertPanelWithMessage(QStringLiteral("Please enter a valid name !"));
        return;
    }
    // Every group slot read from the device carries a member array; an unnamed one is a new group too.
    const bool isNew
        = !m_editedGroupEntry || !m_editedGroupEntry->groupEntries() || m_editedGroupEntry->name().isEmpty();
    if ((isNew && checkGroupNameAlreadyExists(name())) || checkModifiedGroupNameAlreadyExists()) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            QStringLiteral("Group name already exists. Please enter a new name."));
        return;
    }
    // The flag is set before the member-count check, so it can be true while the dialog is still
    // open; reject() puts it back if the user then gives up.
    m_bAddClicked = true;
    if ((m_isSingleGroup || !m_isFaxGroup) && isSelectedItemsExceededMaxLimit()) {
        // The metadata pointer is not null here, because isSelectedItemsExceededMaxLimit returns
        // false without it.
        const uint32_t limit = m_isSingleGroup ? m_groupEntryMetaData->singleGroupMemberLimit
                                               : m_groupEntryMetaData->emailGroupMemberLimit;
        TMXShellServices::runTMXAlertPanelWithTitle({},
            TMXShellServices::translated(
                QStringLiteral("Number of group members cannot exceed the maximum limit. Maximum Limit:"))
                + QString::number(limit),
            {}, {}, {}, {});
        return;
    }
    accept();
}

void TMXAddAddressGroupWindow::cancelButtonClicked()
{
    reject();
}

void TMXAddAddressGroupWindow::reject()
{
    m_bAddClicked = false;
    QDialog::reject();
}
