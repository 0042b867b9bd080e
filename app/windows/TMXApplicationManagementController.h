#pragma once

#include "app/shell/TMXTableViewDataSource.h"
#include "app/windows/TMXAppController.h"

#include <QDialog>
#include <QHash>
#include <QLatin1String>
#include <QPixmap>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXAddApplicationScrollView;
class TMXTableView;

// The application-management dialog: the application list (applications the user keeps but does not show)
// and the application box (those shown in the advanced window's application strip, in strip order). The
// user adds applications from disk, deletes added ones, moves entries between the lists, reorders the box
// and applies: both lists go to the preference "ApplicationManagement" and the strip is rebuilt. One per
// process, kept between openings; main thread.
class TMXApplicationManagementController : public QDialog, public TMXTableViewDataSource
{
public:
    // Tags of the two buttons that apply: OK also closes the dialog.
    static constexpr int kOkButtonTag = 0;
    static constexpr int kApplyButtonTag = 1;
    static constexpr int kMinimumNameLength = 3;
    static constexpr int kMaximumNameLength = 20;
    // In the order the refusal shows them.
    static constexpr QLatin1String kForbiddenNameCharacters {"\n&*:\"|/\\<>?"};

    // Builds both windows and becomes the shared instance until destroyed.
    explicit TMXApplicationManagementController(QWidget* parent = nullptr);
    ~TMXApplicationManagementController() override;

    // Creates the controller on first use, loads the stored lists and runs the dialog application-modal;
    // returns when OK or Cancel ends it.
    static TMXApplicationManagementController* sharedApplicationManagementController();
    // Null before the first opening; opens nothing.
    static TMXApplicationManagementController* sharedInstance();

    void windowDidLoad();
    // Both lists from the preference, buttons disabled, no entry being built.
    void loadInitials();
    void initializeLocalization();

    int numberOfRowsInTableView(TMXTableView* table) override;
    // The entry's translated name; the column's cell gets its icon.
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;
    void tableViewSelectionDidChange(TMXTableView* table);

    void addApplication(QObject* sender);
    void removeApplication(QObject* sender);
    void browseApplication(QObject* sender);
    // The add window's OK: checks the entry and its name, then appends it to the application list.
    void ok(QObject* sender);
    // Ends the run of the sender's window (the dialog or the add window).
    void cancel(QObject* sender);
    void addToApplicationBox(QObject* sender);
    void removeFromApplicationBox(QObject* sender);
    void moveUp(QObject* sender);
    void moveDown(QObject* sender);
    // Stores both lists and rebuilds the strip when there is something to apply; OK (tag 0) also closes.
    void applyChangesOnScrollerView(QObject* sender);
    void updateIcon(const QPixmap& image);
    void controlTextDidChange();
    void disableAllButtons();
    // The bundle's icon file in its resources, or a desktop entry's icon file; "app.icns" without one.
    static QString getApplicationIconName(const QString& applicationPath);

    const TMXAppInfoArray& mApplicationListArray() const { return m_applicationListArray; }
    const TMXAppInfoArray& mApplicationBoxArray() const { return m_applicationBoxArray; }
    const std::shared_ptr<TMXUserDirectMenuAppInfo>& mTempAppInfo() const { return m_tempAppInfo; }
    TMXTableView* mApplicationListTable() const { return m_applicationListTable; }
    TMXTableView* mApplicationBoxTable() const { return m_applicationBoxTable; }
    QDialog* mAddApplicationWindow() const { return m_addApplicationWindow; }
    TMXAddApplicationScrollView* fileIconClipView() const { return m_fileIconClipView; }

protected:
    // Closing the dialog by the window's own means is Cancel.
    void reject() override;

private:
    void buildDialog();
    void buildAddApplicationWindow();
    QPushButton* makeButton(QWidget* parent, const QString& name, const QString& title);
    TMXTableView* makeTable(const QString& name, const QString& title);
    TMXAppInfoArray& listOf(TMXTableView* table);
    static int selectedRow(const TMXTableView* table);
    void reloadTable(TMXTableView* table);
    void moveBoxEntry(int offset);
    QPixmap iconForEntry(const TMXUserDirectMenuAppInfo& entry);
    void runModal(QDialog* window);

    TMXAppInfoArray m_applicationListArray;
    TMXAppInfoArray m_applicationBoxArray;
    std::shared_ptr<TMXUserDirectMenuAppInfo> m_tempAppInfo;
    // The rows' 16-point icons by icon path, loaded once per opening.
    QHash<QString, QPixmap> m_rowIcons;

    TMXTableView* m_applicationListTable;
    TMXTableView* m_applicationBoxTable;
    QLabel* m_applicationInfoLabel;
    QPushButton* m_addToBoxButton;
    QPushButton* m_removeToBoxButton;
    QPushButton* m_moveUpButton;
    QPushButton* m_moveDownButton;
    QPushButton* m_addApplicationButton;
    QPushButton* m_deleteApplicationButton;
    QPushButton* m_applyButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    QDialog* m_addApplicationWindow;
    QGroupBox* m_applicationInfoBox;
    QLabel* m_applicationPathLabel;
    QLabel* m_nameLabel;
    QLabel* m_iconLabel;
    QLineEdit* m_applicationPath;
    QLineEdit* m_applicationName;
    QLabel* m_appIconView;
    TMXAddApplicationScrollView* m_fileIconClipView;
    QPushButton* m_addWindowOkButton;
    QPushButton* m_addWindowCancelButton;
    QPushButton* m_addWindowBrowseButton;
};
