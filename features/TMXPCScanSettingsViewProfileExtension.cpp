// The scan pane's profiles: named settings records per printer, kept in the preference file.
#include "features/TMXPCScanSettingsView.h"

#include "app/TMXShellConstants.h"
#include "app/TMXShellServices.h"
#include "app/TMXTableColumn.h"
#include "app/TMXTableView.h"
#include "app/TMXTextView.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXScanFaxTexts.h"
#include "model/TMXApplicationData.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/gui/DesktopServices.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

using namespace TMXScan;

namespace {

// These values go into m_profileViewType through setViewType(), which tests only for kRenameView;
// whatever else is passed gets the "Add" texts.
constexpr int kAddView = 0;
constexpr int kRenameView = 2;

QString tx(const QString& key)
{
    return TMXShellServices::translated(key);
}

QVariant preference(const QString& key)
{
    return TMXShellServices::instance().getValueFromPreferencesforKey(key);
}

// The result tells whether the write went through; saveScanSettingDictionary() hands it on so that
// its callers can report a failure.
bool savePreference(const QVariant& value, const QString& key)
{
    return TMXShellServices::instance().saveToPreferences(value, key);
}

// The type is tested first because the preference may be absent or hold something other than a
// map. An entry whose list is empty still counts as stored, so loadProfiles() then makes no
// default record.
bool hasStoredProfiles(const QString& printerName)
{
    const QVariant stored = preference(TMXShell::kProfileDetailsKey);
    return stored.typeId() == QMetaType::QVariantMap && stored.toMap().contains(printerName);
}

} // namespace

// The limit is a dynamic property of the pane, and an unset one reads as 0. With 0, loadProfiles()
// would drop each stored record and addprofile() would refuse each new one, so a limit has to be
// set before either runs.
int TMXPCScanSettingsView::maximumProfileCount() const
{
    return property("maximumProfileCount").toInt();
}

void TMXPCScanSettingsView::setMaximumProfileCount(int count)
{
    // The limit outlives a device without one, as the other process-wide values do.
    setProperty("maximumProfileCount", count);
}

int TMXPCScanSettingsView::profileNameLengthLimit() const
{
    return m_nameTextView->lengthLimit();
}

// Takes both limits from the device's capability data. An element that is missing leaves the
// current limit alone, while one that is present but not a positive number selects the built-in
// default: "20" gives 20, but "0" or unreadable text gives the default.
void TMXPCScanSettingsView::updateProfileLengthAndCount()
{
    const QVariantMap nameLength
        = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("MaxProfileNameLength"));
    if (!nameLength.isEmpty()) {
        const int limit = nameLength.value(TMXShell::kValueKey).toInt();
        m_nameTextView->setLengthLimit(limit > 0 ? limit : kDeviceProfileNameLimit);
    }
    const QVariantMap count = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("MaxProfileNo"));
    if (!count.isEmpty()) {
        const int limit = count.value(TMXShell::kValueKey).toInt();
        setMaximumProfileCount(limit > 0 ? limit : kDefaultMaximumProfileCount);
    }
}

// Rebuilds the records for the selected printer, then the names drawn from them, then the table.
// Unsaved additions, renames and moves held in m_profileDetails are lost here.
void TMXPCScanSettingsView::loadProfiles()
{
    m_profileDetails.clear();
    m_profileList.clear();
    const QString printerName = TMXPaneSupport::selectedPrinterName();
    if (hasStoredProfiles(printerName)) {
        m_profileDetails = preference(TMXShell::kProfileDetailsKey).toMap().value(printerName).toList();
        // Surplus records go from the end, so the first ones survive: with a limit of 3 and 5
        // stored, the last two are dropped. The preference itself keeps them until the next
        // saveScanSettingDictionary() writes the shortened list.
        while (m_profileDetails.size() > maximumProfileCount())
            m_profileDetails.removeLast();
    } else {
        // This record exists only in memory until a save stores it for the printer.
        m_profileDetails = {defaultScanSettings()};
    }
    // The names must be rebuilt before the reload, because the table's row count and texts come
    // from m_profileList.
    m_profileList = getProfileList();
    m_controls->profileTableView->reloadData();
    if (!m_profileList.isEmpty() && selectedProfileRow() < 0)
        selectProfileRow(0);
    // Called directly so that the controls show the loaded record even if the selected row number
    // did not change.
    tableViewSelectionDidChange();
}

void TMXPCScanSettingsView::showLoadedProfile()
{
    // The load showed the record before it rebuilt the lists that show it, and selecting the same row
    // again would show nothing new. A printer without stored profiles takes the default record that the
    // load has just made from this device.
    if (!hasStoredProfiles(TMXPaneSupport::selectedPrinterName()) && m_profileDetails.size() == 1)
        m_profileDetails[0] = defaultScanSettings();
    tableViewSelectionDidChange();
}

// The match is exact, including case, and the first hit wins; -1 means no such profile. Since ok()
// refuses names that differ only in case, names entered through the dialog find one record at
// most.
int TMXPCScanSettingsView::getIndexOfProfile(const QString& name) const
{
    for (int index = 0; index < m_profileDetails.size(); ++index) {
        if (m_profileDetails.at(index).toMap().value("Name").toString() == name)
            return index;
    }
    return -1;
}

// Keeps the order of the records, so a table row can index both m_profileList and
// m_profileDetails. Code that changes one list has to change the other in the same way.
QStringList TMXPCScanSettingsView::getProfileList() const
{
    QStringList names;
    for (const QVariant& record : m_profileDetails)
        names << record.toMap().value("Name").toString();
    return names;
}

// The table's own selection model is the only place the current row is kept; -1 stands for no
// selection.
int TMXPCScanSettingsView::selectedProfileRow() const
{
    const QModelIndexList rows = m_controls->profileTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A negative row clears the selection, which deleteprofile() relies on when it has removed the
// last remaining profile.
void TMXPCScanSettingsView::selectProfileRow(int row)
{
    if (row < 0)
        m_controls->profileTableView->clearSelection();
    else
        m_controls->profileTableView->selectRow(row);
}

// An empty optional means that no record belongs to the selection, which a caller can tell apart
// from a record that is merely empty.
std::optional<QVariantMap> TMXPCScanSettingsView::selectedProfileSettings() const
{
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileDetails.size())
        return std::nullopt;
    return m_profileDetails.at(row).toMap();
}

int TMXPCScanSettingsView::numberOfRowsInTableView(TMXTableView*)
{
    return int(m_profileList.size());
}

QVariant TMXPCScanSettingsView::objectValueForTableColumnRow(TMXTableView*, const TMXTableColumn&, int row)
{
    return row >= 0 && row < m_profileList.size() ? m_profileList.at(row) : QString();
}

// Shows the selected profile in the pane's controls. With no selection it leaves both the controls
// and the delete button as they were.
void TMXPCScanSettingsView::tableViewSelectionDidChange()
{
    const int row = selectedProfileRow();
    if (row < 0)
        return;
    const QString name = row < m_profileList.size() ? m_profileList.at(row) : QString(" ");
    // The default profile cannot be deleted through the button, so moves and deletions that change
    // the selected profile must bring this state up to date.
    m_controls->deleteProfileButton->setEnabled(name != kDefaultProfileName);
    const int index = getIndexOfProfile(name);
    if (index >= 0)
        updateWithCurrentSettings(m_profileDetails.at(index).toMap());
}

// One dialog serves both adding and renaming, so its title and button text are set here each time
// before it is run.
void TMXPCScanSettingsView::setViewType(int type)
{
    Controls& c = *m_controls;
    m_profileViewType = type;
    c.staticNameLabel->show();
    m_nameTextView->show();
    c.cancelProfileButton->setText(tx("Cancel"));
    c.addProfileButton->setText(tx(type == kRenameView ? "Rename" : "Add"));
    m_profileWindow->setWindowTitle(tx(type == kRenameView ? "Rename Profile" : "Add Profile"));
}

void TMXPCScanSettingsView::addprofile()
{
    // The count includes the default profile: with a limit of 10, nine further profiles can be
    // added and the next attempt ends in the alert.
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
    m_nameTextView->setPlainText({});
    m_controls->addProfileButton->setEnabled(false);
    // The dialog is accepted only by way of ok(), so the name read below has already passed its
    // checks.
    if (m_profileWindow->exec() != QDialog::Accepted)
        return;
    const QString name = TMXTextView::getString(m_nameTextView).trimmed();
    m_profileList.append(name);
    m_controls->deleteProfileButton->setEnabled(true);
    setSaveButtonEnabled(true);
    // A new profile starts from the default settings, not from the values now shown in the pane.
    QVariantMap record = defaultScanSettings();
    record.insert("Name", name);
    m_profileDetails.append(record);
    // Both lists have grown by now, so selecting the new last row finds its name and its record.
    // Nothing is written to the preferences until Save.
    m_controls->profileTableView->reloadData();
    selectProfileRow(int(m_profileList.size()) - 1);
}

// Checks the typed name for both adding and renaming. Each refusal shows its message and leaves
// the dialog open for another try; success closes it, which lets the waiting exec() return.
bool TMXPCScanSettingsView::ok()
{
    const QString name = TMXTextView::getString(m_nameTextView);
    // Compared as it will be stored: without blanks at either end.
    const QString stored = name.trimmed();
    if (stored.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kProfileEmptyMessage);
        return false;
    }
    const QString refused = TMXScanFaxTexts::kProfileRefusedCharacters;
    // The untrimmed text is searched, so a refused character is found wherever it stands.
    if (std::any_of(refused.cbegin(), refused.cend(), [&name](QChar c) { return name.contains(c); })) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            tx(TMXScanFaxTexts::kProfileCharactersMessage) + refused);
        return false;
    }
    // The default name is refused even if no such row exists. Other names are compared without
    // regard to case, so an existing "Letter" blocks "letter"; when renaming, this also covers the
    // profile's own present name.
    const bool taken = stored == kDefaultProfileName
        || std::any_of(m_profileList.cbegin(), m_profileList.cend(), [&stored](const QString& existing) {
               return existing.compare(stored, Qt::CaseInsensitive) == 0;
           });
    if (taken) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kProfileExistsMessage);
        return false;
    }
    m_profileWindow->done(QDialog::Accepted);
    return true;
}

void TMXPCScanSettingsView::cancel()
{
    m_profileWindow->done(QDialog::Rejected);
}

void TMXPCScanSettingsView::deleteprofile()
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
    // A copy is needed because the entry is removed from the list further down while the name is
    // still in use.
    const QString name = m_profileList.at(row);
    const QString question = tx("Are you sure to delete") + " \"" + name + "\" " + tx("profile") + " ?";
    // "Yes" is the second button, hence the alternate result; any other answer leaves the profile
    // alone.
    if (TMXShellServices::runTMXAlertPanelWithTitle({}, question, "No", "Yes", {}, {})
        != DesktopServices::kAlternateButton)
        return;
    // One list is cut by name and the other by row, which keeps them in step as long as the name
    // occurs once.
    m_profileList.removeAll(name);
    if (row < m_profileDetails.size())
        m_profileDetails.removeAt(row);
    m_controls->profileTableView->reloadData();
    // The selection stays at the same row or moves to the new last one: deleting row 2 of three
    // gives min(2, 1) = 1, and deleting the only row gives -1, which clears the selection.
    selectProfileRow(qMin(row, int(m_profileList.size()) - 1));
    // The row number may be the same as before although another profile now stands there, so its
    // record is shown explicitly.
    tableViewSelectionDidChange();
    setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::renameprofile()
{
    setViewType(kRenameView);
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileList.size())
        return;
    if (m_profileWindow->exec() != QDialog::Accepted)
        return;
    // The record itself takes the new name, in its place: the next store replaces it, not a copy of it.
    const QString name = TMXTextView::getString(m_nameTextView).trimmed();
    // The record is looked up by its old name, so this has to come before m_profileList takes the
    // new one.
    const int index = getIndexOfProfile(m_profileList.at(row));
    if (index >= 0) {
        QVariantMap record = m_profileDetails.at(index).toMap();
        record.insert("Name", name);
        // The map above is a copy, so the change counts only once it is written back.
        m_profileDetails[index] = record;
    }
    m_profileList[row] = name;
    m_controls->profileTableView->reloadData();
    selectProfileRow(row);
    setSaveButtonEnabled(true);
}

// Row 0 has nowhere to go, so it is refused along with a missing selection. The records are moved
// first and the names derived from them, which keeps both lists in the same order.
void TMXPCScanSettingsView::moveUp()
{
    const int row = selectedProfileRow();
    if (row <= 0 || row >= m_profileDetails.size())
        return;
    m_profileDetails.move(row, row - 1);
    m_profileList = getProfileList();
    m_controls->profileTableView->reloadData();
    selectProfileRow(row - 1);
    // The moved profile stays selected at its new row, so the button follows that profile's name.
    m_controls->deleteProfileButton->setEnabled(m_profileList.at(row - 1) != kDefaultProfileName);
    setSaveButtonEnabled(true);
}

// The counterpart of moveUp(): the last row is refused, since there is no row below to change
// places with.
void TMXPCScanSettingsView::moveDown()
{
    const int row = selectedProfileRow();
    if (row < 0 || row >= m_profileDetails.size() - 1)
        return;
    m_profileDetails.move(row, row + 1);
    m_profileList = getProfileList();
    m_controls->profileTableView->reloadData();
    selectProfileRow(row + 1);
    m_controls->deleteProfileButton->setEnabled(m_profileList.at(row + 1) != kDefaultProfileName);
    setSaveButtonEnabled(true);
}

// Stores the shown settings under the selected profile and writes the printer's whole list, so
// earlier additions, renames, moves and deletions reach the preferences here too.
bool TMXPCScanSettingsView::saveScanSettingDictionary()
{
    const int row = selectedProfileRow();
    // With no selected profile there is nothing to store; this counts as success, so callers show
    // no failure message.
    if (row < 0 || row >= m_profileList.size())
        return true;
    QVariantMap record = getSettingsDictionary();
    record.insert("Name", m_profileList.at(row));
    const int index = getIndexOfProfile(m_profileList.at(row));
    // Replacing the record at its index keeps the profile's place in the list.
    if (index >= 0)
        m_profileDetails[index] = record;
    else
        m_profileDetails.append(record);
    const QVariant stored = preference(TMXShell::kProfileDetailsKey);
    // The other printers' entries share this map and are carried over; only the selected printer's
    // entry is replaced. A preference of another type is treated as an empty map.
    QVariantMap profiles = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    profiles.insert(TMXPaneSupport::selectedPrinterName(), m_profileDetails);
    const bool written = savePreference(profiles, TMXShell::kProfileDetailsKey);
    updateWithCurrentSettings(record);
    return written;
}
