#pragma once

#include "app/shell/TMXTableViewDataSource.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class TMXPCScanSettingsView;
class TMXTableView;
class TMXTextView;

// The scan pane's profiles: named settings records per printer, kept in the preference file, listed beside
// the settings with the buttons that add, delete, rename and order them. Selecting a profile shows its
// record on the pane. Main thread.
class TMXScanProfiles : public QObject, public TMXTableViewDataSource
{
public:
    explicit TMXScanProfiles(TMXPCScanSettingsView& pane);
    ~TMXScanProfiles() override;

    // The device's limits, from its capability document; a device without them keeps the last ones.
    void updateProfileLengthAndCount(const QByteArray& capXMLData);
    int maximumProfileCount() const { return m_maximumProfileCount; }
    int profileNameLengthLimit() const;
    // Devices without a display take no profiles added on the computer.
    void setAddEnabled(bool enabled);

    // Reads the selected printer's profiles (or the default record alone) and shows the selected one.
    void loadProfiles();
    // Shows the selected profile's record once every list of a load is rebuilt.
    void showLoadedProfile();
    int getIndexOfProfile(const QString& name) const;
    QStringList getProfileList() const;
    std::optional<QVariantMap> selectedProfileSettings() const;
    bool hasSelectedProfile() const;
    // The selected profile's name, or "Default" without a selection.
    QString selectedProfileName() const;
    // Stores the record under the selected profile's name, with the printer's other profiles. False when
    // the preference file could not be written (it keeps what it held).
    bool storeSelectedProfile(const QVariantMap& record);
    void selectDefaultProfile();

    void addprofile();
    void deleteprofile();
    void renameprofile();
    void moveUp();
    void moveDown();
    // The name dialog's OK: true when the name passes the checks (the dialog then closes).
    bool ok();
    void cancel();
    void setViewType(int type);
    void tableViewSelectionDidChange();
    void selectProfileRow(int row);
    int selectedProfileRow() const;
    const QVariantList& profileDetails() const { return m_profileDetails; }
    const QStringList& profileList() const { return m_profileList; }
    QDialog* profileWindow() const { return m_profileWindow; }
    TMXTextView* profileNameView() const { return m_nameTextView; }

    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;

private:
    void createControls(QWidget* pane);
    void createNameWindow(QWidget* pane);
    int runNameWindow();
    void move(int row, int to);
    void enableButtonsForProfile(const QString& name);

    TMXPCScanSettingsView& m_pane;
    QVariantList m_profileDetails;
    QStringList m_profileList;
    int m_profileViewType = 0;
    // The row whose profile the name dialog renames; -1 while it adds one.
    int m_renamedRow = -1;
    int m_maximumProfileCount;
    TMXTableView* m_profileTableView = nullptr;
    QPushButton* m_addProfileSquareButton = nullptr;
    QPushButton* m_deleteProfileButton = nullptr;
    QPushButton* m_renameProfileButton = nullptr;
    QPushButton* m_moveUpButton = nullptr;
    QPushButton* m_moveDownButton = nullptr;
    QDialog* m_profileWindow = nullptr;
    QLabel* m_staticNameLabel = nullptr;
    TMXTextView* m_nameTextView = nullptr;
    QPushButton* m_addProfileButton = nullptr;
    QPushButton* m_cancelProfileButton = nullptr;
};
