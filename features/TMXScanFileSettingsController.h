#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QButtonGroup;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXLimitTextField;
class TMXPCScanSettingsView;

// The scan file-naming dialog: the save folder, the file-name prefix and the sub-folder rule of the scans
// that the outside service stores, with a preview of the resulting path. The prefix record travels in the
// user default "Prefix" between the dialog and the scan pane. Main thread.
class TMXScanFileSettingsController
{
public:
    enum Row { NoFolderRow, DateFolderRow, PrefixFolderRow };
    static constexpr int kPrefixLimit = 20;

    explicit TMXScanFileSettingsController(TMXPCScanSettingsView* scanPane);
    ~TMXScanFileSettingsController();

    // {"PrefixString": "SCAN", "PrefixType": "NO_FOLDER"}.
    static QVariantMap prefixDefaultDictionary();

    // Runs the dialog modally; on Save stores the prefix record and the pane's folder.
    void showWindow();
    // The steps before and after the modal run (tests drive the open dialog between them).
    void prepareWindow();
    void finishWindow(bool saved);

    bool fileSettingsSaveEnabled() const;
    void setFileSettingsSaveEnabled(bool enabled);
    void save();
    void cancel();
    void matrixSelectionDidChange(bool byUser);

    QVariantMap saveFileSettingsDictionary() const;
    static QVariantMap getCurrentPrefixDictionary();
    QString getPrefixType() const;
    static int rowForString(const QString& value);
    QString getSaveLocationPath() const;
    QString selectedImageTypeFromPopup() const;
    void updateWindow();
    void updatePrefixFieldIfEmpty();
    // The path a scan made at that time would get.
    QString previewPath(const QDateTime& time) const;
    QString previewText() const;

    QDialog* fileSettingWindow();

private:
    void createWindow();
    void refreshPreview();

    TMXPCScanSettingsView* m_scanPane;
    QPointer<QDialog> m_fileSettingWindow;
    QLabel* m_saveLocationLabel = nullptr;
    QLabel* m_prefixLabel = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLineEdit* m_saveLocationField = nullptr;
    TMXLimitTextField* m_prefixField = nullptr;
    QLabel* m_prefixDetailView = nullptr;
    QButtonGroup* m_prefixNameMatrix = nullptr;
    QString m_selectedImageType;
};
