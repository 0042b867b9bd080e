#pragma once

#include "installer/authorization/InstallDelegate.h"
#include "installer/authorization/PrivilegedInstall.h"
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

// The uninstaller's controller: it builds the progress and chooser windows and makes the one run, from the
// question about the other applications to the install tool's end, inside awakeFromNib(). The install tool
// takes only the chosen components from it and finds the installation's operations itself. Once the tool
// runs, a request to quit (a signal, the window closed) waits for its result, which is then shown and
// becomes the exit status. Main thread only.
class QKeyEvent;

class PerformOperations : public QObject, public InstallDelegate
{
public:
    // What the run came to, as the window, standard error and the exit status tell it.
    enum class Outcome {
        NotRun,            // the run has not ended (or quit came before it began)
        Removed,           // the install tool said "oK"
        NotAnInstallation, // purgely does not lie in the installation folder: nothing was run
        NotPrepared,       // the install tool could not be started: nothing was run (lastResult() tells why)
        Cancelled,         // the alert, the chooser, the authentication or a quit before the tool ran (-128)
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
    QStringList chosenComponents() const override;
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
    // True while the install tool runs.
    bool isToolRunning() const { return m_toolRunning; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindows();
    // Enter and Escape in the chooser; true when they pressed a button.
    bool chooserKeyPressed(const QKeyEvent& key);
    // Whether the bundle lies in the installation folder, at its place below the system root.
    bool liesInTheInstallation();
    QString failureText() const;

    Authorization& m_authorization;
    ComponentTableModel* m_tableModel = nullptr;
    ModalRun m_chooserRun;
    bool m_terminating = false;
    bool m_toolRunning = false;
    bool m_quitWhenDone = false;
    int32_t m_lastResult = 1;
    PrivilegedInstall::ToolReport m_report;
    Outcome m_outcome = Outcome::NotRun;
};
