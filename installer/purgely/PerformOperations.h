#pragma once

#include "installer/authorization/InstallDelegate.h"
#include "platform/gui/ModalRun.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Authorization;
class ComponentTableModel;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// The uninstaller's controller: it builds the progress and chooser windows and makes the one run, from
// staging the operations archive to the install tool's end, inside awakeFromNib(). Main thread only.
class PerformOperations : public QObject, public InstallDelegate
{
public:
    static constexpr int kParameterPathBufferSize = 1024;

    // What the run came to, as the window, standard error and the exit status tell it.
    enum class Outcome {
        NotRun,            // the run has not ended (or quit came before it began)
        Removed,           // the install tool said "oK"
        NotAnInstallation, // purgely does not lie in an installation folder: nothing was run
        NotPrepared,       // the operations could not be staged: nothing was run (lastResult() tells why)
        Cancelled,         // the alert, the chooser, the authentication or a quit signal ended it (-128)
        Failed,            // the install tool failed or gave no result: lastResult() holds its result
    };
    // Exit statuses (2 stays the command line's, ProgramCommandLine).
    static constexpr int kRemovedStatus = 0;
    static constexpr int kFailedStatus = 1;
    static constexpr int kNotAnInstallationStatus = 3;
    static constexpr int kCancelledStatus = 4;

    explicit PerformOperations(Authorization& authorization, QObject* parent = nullptr);
    ~PerformOperations() override;

    // Outlets.
    QWidget* progressWindow = nullptr;
    QWidget* componentSelectionWindow = nullptr;
    QTableView* componentTableView = nullptr;
    QLabel* statusField = nullptr;
    QLabel* selectPackageLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* uninstallButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The display names of the components found, in listing order, and each one's mark ("1" or "0").
    QStringList componentsArray;
    QMap<QString, QString> selectedItemsDict;

    void awakeFromNib();
    void localizeStrings();
    void uninstall();
    // Writes the parameter file; its path stays in buffer (kParameterPathBufferSize bytes).
    bool createParameterPlistFile(char* buffer);
    QString getOperationPlistPath();
    // The major version's digits followed by the minor version's, as a number (10.6 gives 106).
    static int getOSVersion();
    QString getOSVersionOperationPlistPath(const QString& version);
    // The list to use for a system version number: the newest "Operation<version>.plist" down to 10.4 that
    // exists in the folder, else "Operation.plist".
    static QString operationPlistPathForVersion(int version, const QString& operationsFolder);
    // "10.6" for 106, "10.09" for 1009.
    static QString versionText(int version);
    QString getOperationsFolderPath();
    QString getAppPath();
    void destroyRights();

    // The component chooser.
    void addComponentsToTableView() override;
    void runComponentSelectionWindowAsModal() override;
    QStringList getUninstallComponents();
    QString getModelName();
    QStringList selectedPackages() const;
    bool isItemSelected() const override;
    void setEnabled(bool enabled);
    void editOperationsPlist(const QString& path) override;
    // The first operation, in list order, whose "Path" contains item; empty when none does.
    static QVariantMap getItem(const QString& item, const QVariantList& operationsArray);
    // Appends the operations kept for a component (by display name) to userOptionsArray.
    static void addItemToUserOptionsArray(
        const QString& item, QVariantList& userOptionsArray, const QVariantList& operationsArray);
    void showProgressWindow() override;

    // The table's data source.
    int numberOfRowsInTableView(QTableView* table) const;
    QVariant objectValueForTableColumnRow(QTableView* table, const QString& column, int row) const;
    void setObjectValueForTableColumnRow(
        QTableView* table, const QVariant& value, const QString& column, int row);

    void uninstallButtonClicked();
    void cancelButtonClicked();
    void okButtonClicked();
    void windowWillClose();
    void kill() override;
    bool isTerminating() const override { return m_terminating; }

    // The install tool's result in the last run; 1 (none) before the tool was asked for.
    int32_t lastResult() const { return m_lastResult; }
    Outcome outcome() const { return m_outcome; }
    // The localized text that tells the outcome, as the status field shows it.
    QString outcomeText() const;
    // The program's exit status for the outcome: kRemovedStatus only when the tool said "oK".
    int exitStatus() const;
    // The private folder that the archive is staged in during the run; empty outside it.
    const QString& stagingFolder() const { return m_stagingFolder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindows();
    void removeStagedFiles(const char* parameterFile);

    Authorization& m_authorization;
    ComponentTableModel* m_tableModel = nullptr;
    ModalRun m_chooserRun;
    QString m_stagingFolder;
    bool m_terminating = false;
    int32_t m_lastResult = 1;
    Outcome m_outcome = Outcome::NotRun;
};
