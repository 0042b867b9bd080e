#pragma once

#include "app/shell/TMXAdvanceWindowControl.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TMXAlertSettingsView;
class TMXDetailInfoView;
class TMXDeviceSettingsPane;
class TMXFaxPane;
class TMXIconScrollerView;
class TMXJobAccountingPane;
class TMXAppLauncherController;
class TMXPrinter;
class TMXScanPane;
class TMXScreenPrintPane;
class TMXServiceReplyRouter;
class TMXTreeViewController;

// Set while the outside daemon manager is taken to run; only updateToolbarItemforDaemonManager changes it.
extern std::atomic<bool> gDaemon;

// The advanced-mode main window: a toolbar across the top, the printer list on the left, the companion
// buttons and the user's applications along the bottom, and, on the right, one pane at a time in a scroll
// area: the printer's details, its device settings, scan and fax to the computer, screen print, job
// accounting, a message or the no-information pane. A pane that is swapped out is kept for its next turn.
// The toolbar (its items, tags 0 to 12, and the choice of the pane) is the class's ToolbarController part,
// in TMXAdvanceWindowControllerToolbar.cpp. One instance for the process, which registers itself with the
// application controller. Main thread.
class TMXAdvanceWindowController : public QObject, public TMXAdvanceWindowControl
{
public:
    // Where the all-printers overview goes in the window's content (lower-left origin), and the smallest
    // size of the panes that keep their bounds.
    static constexpr int kPaneAreaX = 242;
    static constexpr int kPaneAreaY = 90;
    // The smallest pane area that shows every pane whole (the larger ones scroll in it).
    static constexpr int kPaneAreaMinimumWidth = 400;
    static constexpr int kPaneAreaMinimumHeight = 300;
    static constexpr int kFixedPaneMinimumWidth = 934;
    static constexpr int kFixedPaneMinimumHeight = 622;

    // Builds the window and its panes, registers as the shared instance and with the application controller,
    // then wakes as the window description did. The window shows when the application brings it up.
    TMXAdvanceWindowController();
    ~TMXAdvanceWindowController() override;
    TMXAdvanceWindowController(const TMXAdvanceWindowController&) = delete;
    TMXAdvanceWindowController& operator=(const TMXAdvanceWindowController&) = delete;

    // The registered controller, made on first use.
    static TMXAdvanceWindowController* sharedAdvanceWindowController();
    // The registered controller; null while there is none.
    static TMXAdvanceWindowController* existingAdvanceWindowController();

    QWidget* mWindow() override;
    QMainWindow* window() const { return m_window; }
    QScrollArea* baseDisplayView() const { return m_baseDisplayView; }
    QWidget* mLastVisibleView() const { return m_lastVisibleView; }
    void setLastVisibleView(QWidget* view) { m_lastVisibleView = view; }
    TMXDetailInfoView* mTMXDetailInfoView() const { return m_detailInfoView; }
    TMXDeviceSettingsPane* mTMXDeviceSettingsView() const { return m_deviceSettingsView; }
    TMXScanPane* mTMXPCScanSettingsView() const { return m_scanSettingsView; }
    TMXFaxPane* mTMXPCFaxSettingsView() const { return m_faxSettingsView; }
    TMXScreenPrintPane* screenPrintView() const { return m_screenPrintView; }
    TMXAlertSettingsView* mTMXAlertSettingsView() const { return m_alertSettingsView; }
    QWidget* mTMXAllPrintersView() const { return m_allPrintersView; }
    TMXTreeViewController* treeViewController() const { return m_treeViewController.get(); }
    // Null until the job-accounting item was first chosen.
    TMXJobAccountingPane* jobAccountViewController() const { return m_jobAccountViewController; }
    QToolBar* mMainWindowToolbar() const { return m_mainWindowToolbar; }
    QToolButton* mPopUpButton() const { return m_popUpButton; }
    QLabel* noInformation() const { return m_noInformation; }
    TMXIconScrollerView* mIconScrollView() const { return m_iconScrollView; }

    // The window.

    void awakeFromNib();
    void initializeLocalization();
    // The Home pane; the no-information pane when the first printer is not active.
    void checkForPrinterInactive();
    // Each time the window is brought up: takes the outside services' replies over, shows Home, serves the
    // detail pane's toner table and selects a printer.
    void loadAdvanceWindow() override;
    void showWindow() override;
    void loadhomeView(const Notification<TMXTreeViewController>& notification);
    void addHomeView();
    void loadAllPrintersView(const Notification<TMXTreeViewController>& notification);
    void displayAllPrinters() { }
    void refreshAllViews() override;
    void selectPrinter(const std::shared_ptr<TMXPrinter>& printer) override;
    void updateWithCurrentScanSettings(const QVariantMap& settings);
    void upDateDeviceSettingView();
    void validateAllToolbarItems();
    void displayView(QWidget* view) override;
    bool mayLeaveShownPane() override;
    // Through the printer list's controller.
    void addTMXNotSupportedView(bool skip, const std::shared_ptr<TMXPrinter>& printer,
        const QString& buttonImageName, const QString& buttonMessage, const QString& messageToUser,
        const QString& programLinkMessage, QWidget* parentView) override;
    // Takes the view out of the window when it is shown there; it is kept, not destroyed.
    void removeFromWindow(QWidget* view);
    QRect getBaseDisplayViewFrame() const;
    bool isViewBoundsFixed() const;
    void checkVerticalScroller(QWidget* view);
    void windowDidResize();
    void windowDidEndResize() override;
    // Whether the login just typed suits the shown pane; an unsuitable one is forgotten.
    bool isLoginValid();

    // The toolbar: the ToolbarController part (TMXAdvanceWindowControllerToolbar.cpp).

    void setupToolbar();
    static QStringList toolbarDefaultItemIdentifiers(QToolBar* toolbar);
    static QStringList toolbarAllowedItemIdentifiers(QToolBar* toolbar);
    static QStringList toolbarSelectableItemIdentifiers(QToolBar* toolbar);
    // The item of the identifier, made once; null for one that is not allowed.
    QAction* itemForItemIdentifier(
        QToolBar* toolbar, const QString& identifier, bool willBeInsertedIntoToolbar);
    // The identifiers of the items the toolbar shows, in order.
    QStringList toolbarItemIdentifiers() const;
    // The choice of a pane or a command; no item acts as Home.
    void toolbarSelectionDidChange(QAction* item);
    QString getSelectedToolBarItemIdentifier() const;
    void setSelectedItemIdentifier(const QString& identifier);
    // The toolbar's selected item; null when it shows none.
    QAction* selectedToolbarItem() const;
    // The "Views" menu: the tree or the list.
    void showTMXViews(QAction* sender);
    // The feature items to show, in this order: scan, fax, job accounting, screen print, device settings.
    void refreshToolbarItems(bool scan, bool fax, bool jobAccounting, bool screenPrint, bool deviceSettings);
    void resetFirstPrinter();
    void showBasicMode();
    // A running process has an application with that identifier; its process id then goes to pid.
    static bool ProcessIsRunningWithBundleID(const QString& bundleID, qint64* pid = nullptr);
    void updateToolbarItemforDaemonManager();
    bool validateToolbarItem(QAction* item) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void layoutContent();
    // Takes the shown pane out of the pane area (or the overview out of the window) and keeps it.
    void removeShownPane();
    void keepPane(QWidget* pane);
    void scrollToTop();
    QAction* makeToolbarItem(const QString& identifier);
    QAction* makeSpace(const QString& identifier, bool flexible);
    void rebuildToolbar(const QStringList& identifiers);
    std::shared_ptr<TMXPrinter> selectedPrinter() const;
    // The toolbar item of a pane that can hold unsaved changes; empty for any other.
    QString itemIdentifierOfPane(const QWidget* pane) const;

    QMainWindow* m_window;
    QWidget* m_contentView;
    // Panes out of the window wait here, hidden.
    QWidget* m_paneShelf;
    QScrollArea* m_baseDisplayView;
    TMXDetailInfoView* m_detailInfoView;
    TMXDeviceSettingsPane* m_deviceSettingsView;
    TMXScanPane* m_scanSettingsView;
    TMXFaxPane* m_faxSettingsView;
    TMXScreenPrintPane* m_screenPrintView;
    TMXAlertSettingsView* m_alertSettingsView;
    QWidget* m_allPrintersView;
    QLabel* m_noInformation;
    TMXJobAccountingPane* m_jobAccountViewController = nullptr;
    QToolBar* m_mainWindowToolbar = nullptr;
    QToolButton* m_popUpButton = nullptr;
    QMenu* m_viewsMenu = nullptr;
    QMap<QString, QAction*> m_toolbarItems;
    QWidget* m_bottomBar;
    TMXIconScrollerView* m_iconScrollView;
    std::unique_ptr<TMXAppLauncherController> m_appLauncherController;
    std::unique_ptr<TMXTreeViewController> m_treeViewController;
    QPointer<QWidget> m_lastVisibleView;
    // The router that routes the outside services' replies to this window's panes, once loaded.
    QPointer<TMXServiceReplyRouter> m_replyRouter;
    // Set while the window closes for the basic mode, which the user has agreed to already.
    bool m_isClosingForBasicMode = false;
};
