#pragma once

#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXTableViewDataSource.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXTonerInformationView.h"
#include "model/TMXPrinter.h"
#include "model/TMXUserDirectMenuAppInfo.h"
#include "platform/gui/WorkerSlot.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class TMXAdvanceWindowControl;
class TMXButton;
class TMXLogin;
class TMXLoginPrompt;
class TMXPrinterFetch;
class TMXServiceReplyRouter;

using TMXAppInfoArray = QList<std::shared_ptr<TMXUserDirectMenuAppInfo>>;

// Set when another printer has just been chosen; the next row count asked of a toner table is then 0 and
// clears it. Main thread.
extern bool gIsSelectedPrinterChanged;

// The one application controller. It drives the launch (cache, translation, defaults, the open-application
// event, the enumeration with progress on the window, the window of the preferred mode) and the quit; it is
// the basic window's controller and the data source of the printer tables. The services that every window
// and pane uses (translated texts, alerts, preferences, messages to the outside scan/fax service, the
// waiting primitive) are the shell's (TMXShellServices); the controller keeps their names as forwarders.
// Created once, before the windows; main thread, except where an operation says otherwise.
class TMXAppController : public QObject, public TMXTableViewDataSource
{
public:
    // The launch, in order.
    enum class LaunchState { Created, Woken, WillFinish, DidFinish, Running };
    // Fetches of chosen printers that run at once (in each window): those dropped for a later choice still
    // wait on their devices, and up to two silent ones hold up no new choice.
    static constexpr int kConcurrentFetches = 3;

    // Registers itself as the shared instance and as the shell's quit handler.
    explicit TMXAppController(QObject* parent = nullptr);
    ~TMXAppController() override;

    // The registered controller; null before it is created.
    static TMXAppController* sharedAppController();
    TMXLanguageTranslator& languageTranslator() { return TMXShellServices::instance().languageTranslator(); }
    LaunchState launchState() const { return m_launchState; }

    // Launch and window modes.

    // Connects the basic window (not owned) and wakes: clears the per-user cache, titles and translates the
    // window, builds its toolbar and loads the launch defaults.
    void awakeFromNib(TMXBasicWindow* window);
    // Empties the per-user application-support folder of the cached printer pictures; the printer address
    // table and the files the application keeps there stay. Refuses unsafe names; never follows a link.
    void removePrinterImageFolders();
    void initializeLocalisation();
    void loadInitials();
    // Takes the open-application event: the queue that the command line names (empty: none), and stores
    // the advanced window's list view.
    void applicationWillFinishLaunching(const QString& queueId);
    // The open-application event: forgets the remembered queue, brings the application forward and, for a
    // queue id, remembers the device URI of that queue. The scheduler is asked on a worker; at launch the
    // answer comes before the enumeration's. A running application also selects that printer.
    void handleAppleEvent(const QString& queueId);
    // The device URI of the queue of exactly that id; null when there is none. Blocking (the scheduler).
    static QString createPrinterWithID(const QString& queueId);
    // Starts the daemon-manager control and the enumeration, opens the window of the preferred mode with
    // progress on it until the printers are known, then selects one; the launch is then running (the
    // callback, when given, runs then). Returns at once.
    void applicationDidFinishLaunching(std::function<void()> launched = {});
    // Worker: the refresh notice and the enumeration; the caller hands the list to updateUI.
    static TMXPrinterArray updateDataSource();
    // Enumerates on a worker (latest request first) with progress on the window's content, then updateUI,
    // then then() while its receiver lives.
    void enumeratePrinters(QWidget* window, QObject* receiver, std::function<void()> then);
    static void sendRefreshNotification();
    void updateUI();
    void initializeAllViews();
    // Opens (select: also selects a printer in) the window of the preferred mode.
    void fetchViewInformation(bool select);
    void showBasicWindowMode(bool select);
    // Without an advanced window the basic window opens.
    void showAdvancedWindowMode(bool select);
    void showAdvanceMode(QObject* sender);
    QWidget* getVisibleWindow() const;
    // What of a window waits for the printer list: its content below the toolbar.
    static QWidget* contentOf(QWidget* window);
    // The printer of the current list with that device URI; null when none.
    std::shared_ptr<TMXPrinter> selectedProxyPrinter(const QString& deviceURI) const;

    const TMXPrinterArray& mAllPrinters() const { return m_allPrinters; }
    void setAllPrinters(const TMXPrinterArray& printers) { m_allPrinters = printers; }
    const QString& sProxyPrinterDeviceURI() const { return m_sProxyPrinterDeviceURI; }
    void setsProxyPrinterDeviceURI(const QString& uri) { m_sProxyPrinterDeviceURI = uri; }
    bool isModeChanged() const { return m_isModeChanged; }
    void setIsModeChanged(bool changed) { m_isModeChanged = changed; }
    TMXBasicWindow* mNormalWindow() const { return m_window; }
    // The toner table's level bars, one per row; they belong to the table.
    QList<TMXTonerInformationView*> mTonerlevelViewArray() const;
    void setLevelViewArray(const QList<TMXTonerInformationView*>& views);
    // The advanced window registers itself here (not owned); the basic window's mode switch follows it.
    void setAdvanceWindowController(TMXAdvanceWindowControl* controller);
    TMXAdvanceWindowControl* advanceWindowController() const { return m_advanceWindow; }

    // Basic window.

    // A printer was chosen in the strip: it shows at once with what is known of it; its device is read on a
    // worker with progress on the printer's details (the strip stays usable; a later choice supersedes this
    // one), then it shows again.
    void iconScrollViewSelectionDidChange(TMXButton* item);
    // Worker: the refresh of the chosen printer in the fetch's copy (chosenAgain: the printer chosen before
    // too, whose state is read first), and the scan check. modeChanged: the fetch right after a switch of
    // modes, which reads no more than the scan check needs when the other window has read the printer.
    static void fetchPrinterInformation(TMXPrinterFetch& fetch, bool modeChanged, bool chosenAgain);
    // Worker: the printer's capability document decides "IsScanPresent" (reuseDocument: the one it has).
    static void checkIfScanIsPresent(TMXPrinter& printer, bool reuseDocument);
    void updatingPrinterInformation();
    // The field shows label + value; an empty value shows the translated "Not Available".
    void setValueForTextFieldWithLabel(const QString& value, QLabel* field, const QString& label);
    // Hides the printer's details and shows the no-information view, or the reverse.
    void setShouldResetViewIfPrinterInActive(bool reset);
    void showTroubleShootButton(bool show);
    void updateDirectMenuApplications();
    void windowDidBecomeMain();
    void setTableDelegates();
    static QString getTonerForRow(int row);
    void hideAllCells();
    void hideTableCellViews();
    void setupToolbar();
    void toolbarSelectionDidChange(QAction* item);
    // Refresh: the enumeration again, then the strip item selected before (or the first).
    void refresh();
    void resetLastSelectedPrinter();
    // The paper-level picture of a tray (p = level x 100 / capacity, truncated).
    static QString paperLevelImageName(int level, int capacity);

    // The printer tables (paper tag 100, toner tag 200) of the basic window and the advanced window.
    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(TMXTableView* table, const TMXTableColumn& column,
                                          int row) override;
    void willDisplayCellForTableColumnRow(TMXTableView* table, TMXTextFieldCell* cell,
                                          const TMXTableColumn& column, int row) override;
    bool shouldEditTableColumnRow(TMXTableView* table, const TMXTableColumn& column, int row) override;
    bool shouldSelectRow(TMXTableView* table, int row) override;

    // Shared services.

    // The shell's services under the names the panes know (TMXShellServices).
    QString fetchLocalizedString(const QString& key, const QString& appendCharacter = {}) const
    {
        return TMXShellServices::instance().fetchLocalizedString(key, appendCharacter);
    }
    static QString translated(const QString& key, const QString& appendCharacter = {})
    {
        return TMXShellServices::translated(key, appendCharacter);
    }
    static int runTMXAlertPanelWithMessage(const QString& message)
    {
        return TMXShellServices::runTMXAlertPanelWithMessage(message);
    }
    static int runTMXAlertPanelWithTitle(const QString& title, const QString& message,
                                         const QString& defaultButtonName,
                                         const QString& alternateButtonName, const QString& otherButtonName,
                                         const QString& appendCharacters)
    {
        return TMXShellServices::runTMXAlertPanelWithTitle(title, message, defaultButtonName,
                                                           alternateButtonName, otherButtonName,
                                                           appendCharacters);
    }
    void notifyDeamon(const QString& command, const QString& settingName, const QVariant& infoDict)
    {
        TMXShellServices::instance().notifyDeamon(command, settingName, infoDict);
    }
    TMXServiceReplyRouter& serviceReplyRouter() { return TMXShellServices::instance().serviceReplyRouter(); }
    // The basic window's printer fetch or refresh is running or waiting.
    bool isFetching() const { return m_fetch.isBusy() || m_enumeration.isBusy(); }

    // Quit. Now when the daemon-manager control's quit exchange is complete or no daemon manager runs;
    // otherwise the control asks the services for their state and calls terminate again (8 seconds later at
    // the latest), so the answer is later.
    enum class TerminateReply { TerminateNow, TerminateLater };
    TerminateReply applicationShouldTerminate();
    // The quit. The first request hides the windows and runs the quit-begins handler; then, when the answer
    // is now, one termination is queued on the main thread and every later request is ignored; when it is
    // later, requests before the daemon-manager control's exchange is complete are ignored. Main thread.
    void terminate();
    bool isTerminating() const { return m_isTerminating; }
    // A quit has been asked for (it may still wait for the outside services).
    bool isQuitting() const { return m_isQuitting; }
    // Runs when the quit is first asked for (the single-instance channel gives up its name there).
    void setQuitBeginsHandler(std::function<void()> handler) { m_quitBegins = std::move(handler); }
    // What ends the application: QCoreApplication::exit by default; tests record it instead.
    void setExitHandler(std::function<void()> exitHandler) { m_exitHandler = std::move(exitHandler); }

    // Companion applications, for the printer list's selection.
    void launchDirectMenuApp(int tag);
    void launchPictora(QObject* sender);
    void launchChromira(const std::shared_ptr<TMXPrinter>& printer);
    bool isPictoraAppPresent() const;
    // Opens what a companion entry names: a web address in the browser, an application bundle by its
    // executable, a desktop entry by its Exec line, any other existing file with its application. System
    // paths ("/Applications/...") are found under the system root. False when there is nothing at the path
    // to open or start; whether what was started then runs (a web page included) is not looked at.
    static bool openApplicationAtPath(const QString& path);

    // Worker thread: reads the 8-byte state of a copy of a printer into that copy.
    static void updatePrinterStatus(TMXPrinter* printer);
    // Main thread: the basic window's strip item of the printer shows the state its record holds.
    void showStateInStrip(const std::shared_ptr<TMXPrinter>& printer);
    // Opens the selected printer's guide for its state (only when it is active).
    void guideButtonClicked(QObject* sender);
    QString getGuideButtonTitleForPrinterError() const;
    // Opens a help text as the help index gives it: a page path, with "#anchor" at its end or not.
    static void openHelpString(const QString& helpString);
    void showPreferences(QObject* sender);
    void showAboutPanel(QObject* sender);
    void showHelpGuide(QObject* sender);

    // The device login dialog, asked for the data model's selected printer; returns when it closes.
    void loadLoginWindow();
    TMXLoginPrompt& loginPrompt();

    // Windows built elsewhere in the shell.
    // The order action of the basic window, by edition: the order-supplies window ("Korvane"), the
    // supplies-ordering program ("Vorn"), nothing for any other.
    void orderFrontOrderSuppyWindow(QObject* sender);
    // Opens the order-supplies window; it stays open, application-modal, until its Cancel.
    void showOrderSupplyWindow();
    // Starts the edition's ordering program for the data model's selected printer and returns without
    // waiting for it; without the program, opens the ordering address of getURLStringForVorn.
    void openOrderSupplyForVorn();
    // The device's own order link when its status document marks it as the edition's, else the edition's
    // supplies page; " " when the marked document has no link.
    QString getURLStringForVorn() const;

    // Preferences.
    QVariant getValueFromPreferencesforKey(const QString& key) const
    {
        return TMXShellServices::instance().getValueFromPreferencesforKey(key);
    }
    // False, with the preference file as it was, when it could not be written.
    bool saveToPreferences(const QVariant& value, const QString& key)
    {
        return TMXShellServices::instance().saveToPreferences(value, key);
    }
    static TMXAppInfoArray getObjectArrayFromPreferences(const QVariantList& entries);
    static QVariantList getDataToSaveForApplicationManagement(const TMXAppInfoArray& applications);
    static bool containsApplicationWithName(const QString& name, const TMXAppInfoArray& applications);

    // Launch defaults, run in this order at launch (the toner views come between validate and profile).
    void removeOldVornPrinter();
    void validateDefaultApplication();
    void saveDefaultProfileToPreferences();
    void loadInitailApplications();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectWindow();
    // The basic window's part that shows progress while its printer is fetched.
    QWidget* detailPane() const;
    void showFetchedPrinter(const std::shared_ptr<TMXPrinter>& printer);
    // The state of a printer just left, read on a worker of its own for its strip picture.
    void readStateOfPrinterLeft(const std::shared_ptr<TMXPrinter>& printer);
    void resolveProxyPrinter(const QString& queueId, bool selectWhenResolved);
    void proxyPrinterResolved(const QString& queueId, const QString& deviceURI, bool select);
    void removeNoInformationView();
    std::shared_ptr<TMXPrinter> dataModelPrinter() const;
    // The level bars of a toner table: the basic window's are the controller's own, any other table (the
    // advanced window's Home pane) has bars of its own, so no bar ever moves between tables.
    QList<TMXTonerInformationView*> tonerBarsOf(TMXTableView* table) const;

    LaunchState m_launchState = LaunchState::Created;
    QPointer<TMXBasicWindow> m_window;
    TMXAdvanceWindowControl* m_advanceWindow = nullptr;
    TMXPrinterArray m_allPrinters;
    QList<QPointer<TMXTonerInformationView>> m_tonerlevelViewArray;
    QPointer<QLabel> m_noInformationImageView;
    QString m_sProxyPrinterDeviceURI;
    // The queue of the launch's own open-application event, resolved by the enumeration worker first.
    QString m_pendingProxyQueueID;
    // The latest open-application event; an older answer of the scheduler is dropped.
    QString m_latestProxyQueueID;
    std::atomic<bool> m_isModeChanged{false};

    // The basic window's printer fetch, and the enumeration (launch and Refresh), latest request first.
    WorkerSlot m_fetch;
    WorkerSlot m_enumeration;
    // The printer whose fetch was last taken in (whose data were shown in full), and the printers whose
    // state is being read again.
    std::weak_ptr<TMXPrinter> m_lastFetchedPrinter;
    QSet<const TMXPrinter*> m_stateReads;
    // The services this controller answers the quit for.
    TMXShellServices* m_shellServices = nullptr;
    std::function<void()> m_exitHandler;
    std::function<void()> m_quitBegins;
    bool m_isQuitting = false;
    bool m_isTerminating = false;
    std::unique_ptr<TMXLogin> m_login;
};
