/*
 * Manages the scan profiles of the selected printer: a table of names that can be added to,
 * renamed, deleted and reordered. m_profileDetails holds the full records and m_profileList their
 * names in the same order, so a row is an index into both. A change updates both lists, reloads
 * the table and then selects a row, which shows that record in the pane. Those changes stay in
 * memory and enable the pane's Save button; storeSelectedProfile() writes the printer's whole list
 * to the preferences.
 */
#include "features/TMXScanProfiles.h"

#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTextView.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanSupport.h"
#include "model/TMXApplicationData.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/DesktopServices.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

using namespace TMXScan;

namespace {

// setViewType() tests for the rename value alone, so a type other than that gets the texts for
// adding.
constexpr int kAddView = 0;
constexpr int kRenameView = 2;

QVariant preference(const QString& key)
{
    return TMXShellServices::instance().getValueFromPreferencesforKey(key);
}

bool savePreference(const QVariant& value, const QString& key)
{
    return TMXShellServices::instance().saveToPreferences(value, key);
}

// The preference is a map from printer name to that printer's list of records. A printer with an
// empty list still counts as stored, and a preference of another type counts as having none.
bool hasStoredProfiles(const QString& printerName)
{
    const QVariant stored = preference(TMXShell::kProfileDetailsKey);
    return stored.typeId() == QMetaType::QVariantMap && stored.toMap().contains(printerName);
}

} // namespace

TMXScanProfiles::TMXScanProfiles(TMXPCScanSettingsView& pane)
    : m_pane(pane), m_maximumProfileCount(kDefaultMaximumProfileCount)
{
    createControls(&pane);
    createNameWindow(&pane);
    // The observer is tied to m_nameTextView, so createNameWindow() has to run first. It is also
    // what enables the confirm button again after addprofile() has disabled it for an empty name.
    NotificationCenter::defaultCenter().addObserver(this, TMXShell::kTextViewDidChangeNotification,
        m_nameTextView, [this](const Notification<TMXTextView>&) { m_addProfileButton->setEnabled(true); });
}

TMXScanProfiles::~TMXScanProfiles()
{
    // The observer's lambda holds this object and must not be called once it is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TMXScanProfiles::createControls(QWidget* pane)
{
    m_profileTableView = make<TMXTableView>(pane, "profileTableView", {20, 110, 180, 430});
    m_profileTableView->addTableColumn(
        std::make_unique<TMXTableColumn>("Profile", tx("Profile List on Device"), 178));
    // The table asks this object for its rows, and the answers come from m_profileList. Each
    // change of that list therefore needs a reloadData() before a row is selected.
    m_profileTableView->setDataSource(this);
    m_profileTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_profileTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The connection belongs to the present selection model. A Qt view that is given another model
    // gets a new selection model, and this would have to be connected again.
    connect(m_profileTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    m_addProfileSquareButton = button(pane, "addProfileSquareButton", "+", {20, 76, 30, 26});
    connect(m_addProfileSquareButton, &QPushButton::clicked, this, [this] { addprofile(); });
    m_deleteProfileButton = button(pane, "deleteProfileButton", "-", {54, 76, 30, 26});
    connect(m_deleteProfileButton, &QPushButton::clicked, this, [this] { deleteprofile(); });
    m_renameProfileButton = button(pane, "renameProfileButton", "Rename", {88, 76, 112, 26});
    connect(m_renameProfileButton, &QPushButton::clicked, this, [this] { renameprofile(); });
    m_moveUpButton = button(pane, "moveUpButton", "Up", {20, 44, 88, 26});
    connect(m_moveUpButton, &QPushButton::clicked, this, [this] { moveUp(); });
    m_moveDownButton = button(pane, "moveDownButton", "Down", {112, 44, 88, 26});
    connect(m_moveDownButton, &QPushButton::clicked, this, [this] { moveDown(); });
}

void TMXScanProfiles::createNameWindow(QWidget* pane)
{
    m_profileWindow = new QDialog(pane);
    m_profileWindow->setObjectName("profileWindow");
    m_profileWindow->setFixedSize(400, 130);
    m_staticNameLabel = TMXPaneSupport::label(
        m_profileWindow, "staticNameLabel", tx("Profile Name", " :"), {20, 88, 120, 20});
    m_nameTextView = make<TMXTextView>(m_profileWindow, "nameTextView", {150, 84, 230, 26});
    m_nameTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_nameTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_nameTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds until updateProfileLengthAndCount() finds a limit in the device's data.
    m_nameTextView->setLengthLimit(kDefaultProfileNameLimit);
    m_nameTextView->setShouldHandleInputSource(true);
    m_cancelProfileButton = button(m_profileWindow, "cancelProfileButton", "Cancel", {170, 16, 100, 28});
    connect(m_cancelProfileButton, &QPushButton::clicked, this, [this] { cancel(); });
    m_addProfileButton = button(m_profileWindow, "addProfileButton", "Add", {280, 16, 100, 28});
    connect(m_addProfileButton, &QPushButton::clicked, this, [this] { ok(); });
    // Enter confirms the name, whichever button last had the focus.
    m_cancelProfileButton->setAutoDefault(false);
    m_addProfileButton->setAutoDefault(false);
    m_addProfileButton->setDefault(true);
}

int TMXScanProfiles::runNameWindow()
{
    // The name is typed at once, also when the dialog last closed with the focus on a button.
    m_nameTextView->selectAll();
    m_nameTextView->setFocus();
    return m_profileWindow->exec();
}

int TMXScanProfiles::profileNameLengthLimit() const
{
    return m_nameTextView->lengthLimit();
}

void TMXScanProfiles::setAddEnabled(bool enabled)
{
    m_addProfileSquareButton->setEnabled(enabled);
}

void TMXScanProfiles::updateProfileLengthAndCount(const QByteArray& capXMLData)
{
    const QVariantMap nameLength
        = TMXPaneSupport::attributesForPath(capXMLData, infoPath("MaxProfileNameLength"));
    // A missing attribute leaves the limit in force. One that is zero, negative or not a number
    // gives kDeviceProfileNameLimit, which is a separate constant from the limit the field starts
    // with.
    if (!nameLength.isEmpty()) {
        const int limit = nameLength.value(TMXShell::kValueKey).toInt();
        m_nameTextView->setLengthLimit(limit > 0 ? limit : kDeviceProfileNameLimit);
    }
    const QVariantMap count = TMXPaneSupport::attributesForPath(capXMLData, infoPath("MaxProfileNo"));
    // The count follows the same rule, but falls back to the value set in the constructor.
    if (!count.isEmpty()) {
        const int limit = count.value(TMXShell::kValueKey).toInt();
        m_maximumProfileCount = limit > 0 ? limit : kDefaultMaximumProfileCount;
    }
}

void TMXScanProfiles::loadProfiles()
{
    m_profileDetails.clear();
    m_profileList.clear();
    const QString printerName = TMXPaneSupport::selectedPrinterName();
    if (hasStoredProfiles(printerName)) {
        m_profileDetails = preference(TMXShell::kProfileDetailsKey).toMap().value(printerName).toList();
        // A list longer than the device allows loses its last records: with 12 stored and a
        // maximum of 10, the last two go. The preferences keep them until the next
        // storeSelectedProfile() writes the shortened list.
        while (m_profileDetails.size() > maximumProfileCount())
            m_profileDetails.removeLast();
    } else {
        m_profileDetails = {m_pane.defaultScanSettings()};
    }
    m_profileList = getProfileList();
    m_profileTableView->reloadData();
    if (!m_profileList.isEmpty() && selectedProfileRow() < 0)
        selectProfileRow(0);
    // If a row is still selected after the reload, selectProfileRow() is skipped and no selection
    // signal comes, so this call shows the record.
    tableViewSelectionDidChange();
}

void TMXScanProfiles::showLoadedProfile()
{
    // The load showed the record before it rebuilt the lists that show it, and selecting the same row
    // again would show nothing new. A printer without stored profiles takes the default record that the
    // load has just made from this device.
    if (!hasStoredProfiles(TMXPaneSupport::selectedPrinterName()) && m_profileDetails.size() == 1)
        m_profileDetails[0] = m_pane.defaultScanSettings();
    tableViewSelectionDidChange();
}

int TMXScanProfiles::getIndexOfProfile(const QString& name) const
{
    // The comparison is exact and the first match wins. ok() compares without regard to case,
    // which keeps names that differ only in case from being added.
    for (int index = 0; index < m_profileDetails.size(); ++index) {
        if (m_profileDetails.at(index).toMap().value("Name").toString() == name)
            return index;
    }
    return -1;
}

QStringList TMXScanProfiles::getProfileList() const
{
    QStringList names;
    // A record without a name adds an empty string instead of being skipped, so the names keep the
    // same positions as the records.
    for (const QVariant& record : m_profileDetails)
        names << record.toMap().value("Name").toString();
    return names;
}

int TMXScanProfiles::selectedProfileRow() const
{
    // -1 stands for no selection throughout this class, and callers test for it before they use
    // the row as an index.
    const QModelIndexList rows = m_profileTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TMXScanProfiles::selectProfileRow(int row)
{
    if (row < 0)
        m_profileTableView->clearSelection();
    else
        m_profileTableView->selectRow(row);
}

std::optional<QVariantMap> TMXScanProfiles::selectedProfileSettings() const
{
    // The row is checked against the records here, while hasSelectedProfile() checks it against
    // the names.
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileDetails.size())
        return std::nullopt;
    return m_profileDetails.at(row).toMap();
}

bool TMXScanProfiles::hasSelectedProfile() const
{
    const int row = selectedProfileRow();
    return row >= 0 && row < m_profileList.size();
}

QString TMXScanProfiles::selectedProfileName() const
{
    // With no valid selection the default profile's name is returned, so callers that must tell
    // the two cases apart ask hasSelectedProfile() first.
    return hasSelectedProfile() ? m_profileList.at(selectedProfileRow()) : QString(kDefaultProfileName);
}

int TMXScanProfiles::numberOfRowsInTableView(TMXTableView*)
{
    return int(m_profileList.size());
}

QVariant TMXScanProfiles::objectValueForTableColumnRow(TMXTableView*, const TMXTableColumn&, int row)
{
    return row >= 0 && row < m_profileList.size() ? m_profileList.at(row) : QString();
}

void TMXScanProfiles::tableViewSelectionDidChange()
{
    const int row = selectedProfileRow();
    if (row < 0)
        return;
    // A row beyond the names becomes a single blank. ok() trims names and refuses empty ones, so
    // no profile can be added under it and the pane is left as it is.
    const QString name = row < m_profileList.size() ? m_profileList.at(row) : QString(" ");
    enableButtonsForProfile(name);
    // The record is looked up by name, so both lists must already agree when a row is selected.
    const int index = getIndexOfProfile(name);
    if (index >= 0)
        m_pane.updateWithCurrentSettings(m_profileDetails.at(index).toMap());
}

void TMXScanProfiles::enableButtonsForProfile(const QString& name)
{
    // "Default" starts every list and no other profile takes its name: it is neither deleted nor renamed.
    m_deleteProfileButton->setEnabled(name != kDefaultProfileName);
    m_renameProfileButton->setEnabled(name != kDefaultProfileName);
}

void TMXScanProfiles::selectDefaultProfile()
{
    const int row = getIndexOfProfile(kDefaultProfileName);
    if (row < 0)
        return;
    // Selecting the row that is already selected changes nothing, so its record is shown here.
    const bool alreadySelected = selectedProfileRow() == row;
    selectProfileRow(row);
    if (alreadySelected)
        tableViewSelectionDidChange();
}

void TMXScanProfiles::setViewType(int type)
{
    m_profileViewType = type;
    m_staticNameLabel->show();
    m_nameTextView->show();
    m_cancelProfileButton->setText(tx("Cancel"));
    m_addProfileButton->setText(tx(type == kRenameView ? "Rename" : "Add"));
    m_profileWindow->setWindowTitle(tx(type == kRenameView ? "Rename Profile" : "Add Profile"));
}

void TMXScanProfiles::addprofile()
{
    // Checked before the dialog opens, so the user does not type a name that cannot be added. With
    // a maximum of 10, the tenth profile can be added and the eleventh cannot.
    if (m_profileDetails.size() >= maximumProfileCount()) {
        DesktopServices::Alert alert;
        alert.title = TMXApplicationData::getApplicationName();
        alert.message
            = BundleStrings::localizedStringForKey(Bundle::main(), TMXScanFaxTexts::kProfileLimitMessage)
                  .replace("%d", QString::number(maximumProfileCount()));
        DesktopServices::instance().runAlert(alert);
        return;
    }
    setViewType(kAddView);
    // With -1 no row is exempt, and ok() compares the new name with all of them.
    m_renamedRow = -1;
    m_nameTextView->setPlainText({});
    // Done after the text is cleared, because a change notification from the field would enable
    // the button again.
    m_addProfileButton->setEnabled(false);
    if (runNameWindow() != QDialog::Accepted)
        return;
    // ok() has checked this same trimmed form before it let the dialog close.
    const QString name = TMXTextView::getString(m_nameTextView).trimmed();
    m_profileList.append(name);
    m_deleteProfileButton->setEnabled(true);
    m_pane.setSaveButtonEnabled(true);
    // The new profile starts from the pane's default settings and not from what the pane shows at
    // the moment.
    QVariantMap record = m_pane.defaultScanSettings();
    record.insert("Name", name);
    m_profileDetails.append(record);
    m_profileTableView->reloadData();
    // Selecting the new row looks its record up by name, so the record has to be in
    // m_profileDetails before this.
    selectProfileRow(int(m_profileList.size()) - 1);
}

// Checks the name and closes the dialog if it can be used. On false the dialog stays open for a
// correction; on true the caller waiting in runNameWindow() reads the name and applies it.
bool TMXScanProfiles::ok()
{
    const QString name = TMXTextView::getString(m_nameTextView);
    // Compared as it will be stored: without blanks at either end.
    const QString stored = name.trimmed();
    if (stored.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kProfileEmptyMessage);
        return false;
    }
    const QString refused = TMXScanFaxTexts::kProfileRefusedCharacters;
    // Looks for each refused character in the text as typed, before trimming.
    if (std::any_of(refused.cbegin(), refused.cend(), [&name](QChar c) { return name.contains(c); })) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            tx(TMXScanFaxTexts::kProfileCharactersMessage) + refused);
        return false;
    }
    // A profile being renamed does not stand in its own way: it may keep its name or change its case.
    bool taken = stored == kDefaultProfileName;
    // With the rows "Default" and "Office", adding "office" is refused. Renaming row 1 to "OFFICE"
    // passes, since m_renamedRow is 1 and that row is skipped. The exact default name is refused
    // even if the list does not hold it.
    for (int row = 0; row < m_profileList.size() && !taken; ++row)
        taken = row != m_renamedRow && m_profileList.at(row).compare(stored, Qt::CaseInsensitive) == 0;
    if (taken) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kProfileExistsMessage);
        return false;
    }
    m_profileWindow->done(QDialog::Accepted);
    return true;
}

void TMXScanProfiles::cancel()
{
    m_profileWindow->done(QDialog::Rejected);
}

void TMXScanProfiles::deleteprofile()
{
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileList.size()) {
        DesktopServices::Alert alert;
        alert.title = "";
        alert.message
            = BundleStrings::localizedStringForKey(Bundle::main(), TMXScanFaxTexts::kNoRowSelectedMessage);
        DesktopServices::instance().runAlert(alert);
        return;
    }
    const QString name = m_profileList.at(row);
    if (name == kDefaultProfileName)
        return;
    const QString question = tx("Are you sure to delete") + " \"" + name + "\" " + tx("profile") + " ?";
    // "Yes" is the alternate button, and any other answer keeps the profile.
    if (TMXShellServices::runTMXAlertPanelWithTitle({}, question, "No", "Yes", {}, {})
        != DesktopServices::kAlternateButton)
        return;
    m_profileList.removeAll(name);
    if (row < m_profileDetails.size())
        m_profileDetails.removeAt(row);
    m_profileTableView->reloadData();
    // The next profile moves up into the freed row. Of four rows, deleting row 1 selects row 1
    // again, and deleting row 3 selects row 2, the new last one.
    selectProfileRow(qMin(row, int(m_profileList.size()) - 1));
    // The selected row number may be the same as before although another profile now stands there,
    // so the record is shown without waiting for a selection signal.
    tableViewSelectionDidChange();
    m_pane.setSaveButtonEnabled(true);
}

void TMXScanProfiles::renameprofile()
{
    setViewType(kRenameView);
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileList.size() || m_profileList.at(row) == kDefaultProfileName)
        return;
    // The dialog offers the selected profile's own name to change.
    m_renamedRow = row;
    m_nameTextView->setPlainText(m_profileList.at(row));
    // The offered name is acceptable as it stands, so the button need not wait for a change.
    m_addProfileButton->setEnabled(true);
    const int answer = runNameWindow();
    // Reset whatever the answer was, so that a later check of a name does not skip this row.
    m_renamedRow = -1;
    if (answer != QDialog::Accepted)
        return;
    // The record itself takes the new name, in its place: the next store replaces it, not a copy of it.
    const QString name = TMXTextView::getString(m_nameTextView).trimmed();
    // An unchanged name leaves the Save button as it was.
    if (name == m_profileList.at(row))
        return;
    // The record is found by its old name, so m_profileList may take the new one only after this
    // lookup.
    const int index = getIndexOfProfile(m_profileList.at(row));
    if (index >= 0) {
        QVariantMap record = m_profileDetails.at(index).toMap();
        record.insert("Name", name);
        m_profileDetails[index] = record;
    }
    m_profileList[row] = name;
    m_profileTableView->reloadData();
    selectProfileRow(row);
    m_pane.setSaveButtonEnabled(true);
}

void TMXScanProfiles::moveUp()
{
    const int row = selectedProfileRow();
    // On the first row the target is -1, and without a selection the call is move(-1, -2); move()
    // ignores both.
    move(row, row - 1);
}

void TMXScanProfiles::moveDown()
{
    const int row = selectedProfileRow();
    // On the last row the target equals the number of records, and without a selection the call is
    // move(-1, 0); move() ignores these too.
    move(row, row + 1);
}

void TMXScanProfiles::move(int row, int to)
{
    if (row < 0 || to < 0 || row >= m_profileDetails.size() || to >= m_profileDetails.size())
        return;
    // The records in between shift by one place: moving row 2 of A, B, C to row 1 gives A, C, B.
    // The names are then rebuilt from the records, which keeps the two lists in step.
    m_profileDetails.move(row, to);
    m_profileList = getProfileList();
    m_profileTableView->reloadData();
    selectProfileRow(to);
    enableButtonsForProfile(m_profileList.at(to));
    m_pane.setSaveButtonEnabled(true);
}

bool TMXScanProfiles::storeSelectedProfile(const QVariantMap& shown)
{
    // With no profile selected there is nothing to store, and that counts as success. False means
    // that the preferences could not be saved.
    if (!hasSelectedProfile())
        return true;
    QVariantMap record = shown;
    // The name comes from the selected row and replaces whatever name the passed settings carry.
    record.insert("Name", selectedProfileName());
    const int index = getIndexOfProfile(record.value("Name").toString());
    if (index >= 0)
        m_profileDetails[index] = record;
    else
        m_profileDetails.append(record);
    const QVariant stored = preference(TMXShell::kProfileDetailsKey);
    // The stored map is taken over first, so the profiles of the other printers survive. A value
    // of another type is replaced by a new map.
    QVariantMap profiles = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    // The whole list is written and not just the selected record, so earlier additions, deletions,
    // renames and moves are saved with it.
    profiles.insert(TMXPaneSupport::selectedPrinterName(), m_profileDetails);
    return savePreference(profiles, TMXShell::kProfileDetailsKey);
}
