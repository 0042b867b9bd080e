/*
 * Drives the program's own windows through a fixed round and saves each view as a PNG in one
 * folder, then ends the program. run() goes through the printers in the basic window, then the
 * order window, then the advanced window with its panes, settings tabs and dialogs. A step changes
 * the selection or triggers an action, lets settle() wait for the workers where it starts any, and
 * hands the widget to saveWindow(). The tour runs on the GUI thread and keeps the program alive
 * through nested event loops. A picture that cannot be saved sets m_failed, and the stages ask
 * stopped() before they go on.
 */
#include "nexolt/ScreenshotTour.h"

#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXOrderSupplyWindow.h"
#include "app/windows/TMXOrderSupplyWindowController.h"
#include "app/windows/TMXOutlineView.h"
#include "app/windows/TMXTreeViewController.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "platform/core/AtomicFile.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/WorkerTask.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include <time.h>
#include <unistd.h>

namespace {

// In milliseconds: the time between two looks at the pending workers, or at the dialog a button is
// to open.
constexpr int kSettlePoll = 20;

// One line of the tour's report, passed on at once: a reader of the pipe sees each picture as it is saved.
void report(const QString& line)
{
    std::printf("nexolt: %s\n", qUtf8Printable(line));
    // Output to a pipe is buffered in blocks, so without the flush the lines would arrive late and
    // bunched.
    std::fflush(stdout);
}

// Offscreen nobody answers an alert, and nothing is started or opened: alerts take their default button
// and are listed with the pictures.
class AnsweringDesktop : public DesktopServices
{
public:
    int runAlert(const Alert& alert) override
    {
        // simplified() folds line breaks and runs of blanks, so an alert of several lines stays
        // one line of the report.
        report(QStringLiteral("alert answered: ") + alert.message.simplified());
        return kDefaultButton;
    }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }
};

// The advanced window's panes, by toolbar item, and the name of each picture.
struct Pane
{
    QLatin1String identifier;
    const char* fileName;
    const char* what;
};
// Visited in this order by saveAdvancedPanes(), which passes over an entry whose toolbar item is
// missing or disabled for the selected printer.
const Pane kPanes[] = {
    {TMXShell::kPCScanSettingsItemIdentifier, "advanced-window-scan-to-pc.png", "scan to PC"},
    {TMXShell::kPCFaxSettingsItemIdentifier, "advanced-window-fax-to-pc.png", "fax to PC"},
    {TMXShell::kJobAccountingItemIdentifier, "advanced-window-job-accounting.png", "job accounting"},
    {TMXShell::kHomeItemIdentifier, "advanced-window-home.png", "home"},
};

// The settings page's storage buttons, by name, and the picture of the dialog each opens.
struct StorageButton
{
    QLatin1String name;
    const char* fileName;
    const char* what;
};
const StorageButton kStorageButtons[] = {
    {TMXSettings::kStorageInformation, "advanced-window-storage-information.png", "storage information"},
    {TMXSettings::kFontAndMacro, "advanced-window-storage-fonts-and-macros.png", "PCL fonts and macros"},
    {TMXSettings::kFontAndForm, "advanced-window-storage-fonts-and-forms.png", "PostScript fonts and forms"},
};

// The longest idle time asked for: a figure for a bench, not a way to park the program.
constexpr int kMostIdleSeconds = 600;

// The processor time of every thread of this process so far.
std::chrono::nanoseconds processorTime()
{
    // Zeroed first, so a failed call reads as no time used. The figure means something only as the
    // difference of two readings, as idle() takes it.
    timespec used {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// This process's resident set as the kernel counts it; 0 when it cannot be read.
qint64 residentKiB()
{
    std::ifstream status("/proc/self/status");
    // For a line "VmRSS:   51234 kB", substr(6) drops the label, and stoll skips the blanks and
    // stops before the unit, which gives 51234.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return 0;
}

} // namespace

// The advanced window comes as a function, not a pointer, because it is not built until it is
// first brought up; runAdvanced() calls it after that.
ScreenshotTour::ScreenshotTour(TMXAppController& controller,
                               std::function<TMXAdvanceWindowController*()> advanced, QString folder,
                               QString prefix)
    : m_controller(controller)
    , m_advancedWindow(std::move(advanced))
    , m_folder(std::move(folder))
    , m_prefix(std::move(prefix))
    , m_desktop(std::make_unique<AnsweringDesktop>())
{
    // From here until the destructor the whole process uses the answering desktop; m_desktop keeps
    // the ownership.
    DesktopServices::install(m_desktop.get());
    const QByteArray idle = qgetenv("NEXOLT_TOUR_IDLE_SECONDS");
    // An unset variable or one that is no number reads as 0, which turns the measurements off. 900
    // becomes 600, and -5 becomes 0.
    m_idleSeconds = std::clamp(idle.toInt(), 0, kMostIdleSeconds);
}

ScreenshotTour::~ScreenshotTour()
{
    // The body of the destructor runs before the members go, so the installed pointer is withdrawn
    // while m_desktop still exists.
    DesktopServices::install(nullptr);
}

// Index 0 and "Office 2/A" give "basic-window-1-Office_2_A.png". The slash has to go, or it would
// name a subfolder. The number keeps apart two printers whose names come out the same after the
// replacement.
QString ScreenshotTour::fileName(int index, const QString& printerName)
{
    QString name;
    for (const QChar c : printerName)
        name
            += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ? c : QLatin1Char('_');
    return QStringLiteral("basic-window-%1-%2.png").arg(index + 1).arg(name);
}

void ScreenshotTour::run()
{
    TMXBasicWindow* window = m_controller.mNormalWindow();
    // Found out before the first printer is fetched, not after.
    const bool made = QDir().mkpath(m_folder);
    // mkpath() also succeeds for a folder that is already there, so access() still has to tell
    // whether this process may write into it.
    if (!window || !made || ::access(QFile::encodeName(m_folder).constData(), W_OK) != 0) {
        std::fprintf(stderr, "nexolt: cannot write screenshots into %s: %s\n", qUtf8Printable(m_folder),
            made ? std::strerror(errno) : "the folder cannot be made");
        m_failed = true;
        m_controller.terminate();
        return;
    }
    const TMXPrinterArray printers = m_controller.mAllPrinters();
    // Index -1 gives the number 0, "basic-window-0-no-printers.png", which no printer's picture
    // can have. The loop below then does nothing, but the advanced window is still visited.
    if (printers.isEmpty())
        save(-1, QStringLiteral("no-printers"));
    bool idledInBasicWindow = false;
    for (int index = 0; index < printers.size() && !stopped(); ++index) {
        // The position in the list doubles as the tag of the printer's item in the scroller, so
        // both must keep the same order.
        window->mVerticalScrollView->selectItemWithTag(index);
        settle();
        const QString name = printers.at(index)->printerName();
        save(index, name);
        // One measurement is enough for the basic window: it is taken at the first printer with
        // more than one toner row, and the flag keeps later printers from adding the idle time
        // again.
        if (!idledInBasicWindow && window->mTonerTableView->numberOfRows() > 1) {
            idledInBasicWindow = true;
            idle(QStringLiteral("basic window"));
        }
        // The paper trays are on the second tab, when the printer has any.
        QTabWidget* tabs = window->detailedInfoTabView;
        if (tabs->isVisible() && tabs->indexOf(window->mPaperTabItem) >= 0) {
            tabs->setCurrentWidget(window->mPaperTabItem);
            save(index, name + QStringLiteral("-paper"));
            // Back to the first tab, so that the next printer's main picture is not taken with the
            // paper tab in front.
            tabs->setCurrentIndex(0);
        }
    }
    if (!printers.isEmpty() && !stopped())
        saveOrderSupplyWindow();
    runAdvanced();
    m_controller.terminate();
}

// True after a failed save, and also when the program is quitting for another reason. A quit can
// begin inside settle() or idle(), since both run an event loop, so the answer can change in the
// middle of a stage and has to be asked for again.
bool ScreenshotTour::stopped() const
{
    return m_failed || m_controller.isTerminating();
}

void ScreenshotTour::saveOrderSupplyWindow()
{
    // The other editions start a program of their own or offer nothing.
    if (TMXApplicationData::getVendorName() != TMX::kVendorKorvane)
        return;
    // Opens the window; its first printer's toner is shown once read.
    m_controller.orderFrontOrderSuppyWindow(nullptr);
    // Bringing the window up starts reading the toner; a picture taken at once would show the
    // window before the values are in.
    settle();
    TMXOrderSupplyWindowController& order
        = TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController();
    saveWindow(order.window(), QStringLiteral("order-supplies.png"), QStringLiteral("order supplies"));
    idle(QStringLiteral("order supplies"));
    order.performCancel(nullptr);
}

void ScreenshotTour::runAdvanced()
{
    if (stopped())
        return;
    m_controller.showAdvanceMode(nullptr);
    // Asked for only after showAdvanceMode(), because the function gives null until the window has
    // been brought up.
    m_advanced = m_advancedWindow ? m_advancedWindow() : nullptr;
    if (!m_advanced)
        return;
    settle();
    QWidget* window = m_advanced->window();
    saveWindow(window, QStringLiteral("advanced-window-list-view.png"), QStringLiteral("advanced window, list view"));
    const QList<QAction*> views = m_advanced->mPopUpButton()->menu()->actions();
    // The menu's first action is the tree view and the second the list view; the calls here rely
    // on that order and on both being there.
    m_advanced->showTMXViews(views.at(0));
    saveWindow(window, QStringLiteral("advanced-window-tree-view.png"), QStringLiteral("advanced window, tree view"));
    TMXTreeViewController* tree = m_advanced->treeViewController();
    tree->mOutLineView()->selectRowIndexes(0, false);
    // The handler is called directly after the selection is set, so that the window follows it
    // before the picture; the table's selections below are handled the same way.
    tree->outlineViewSelectionDidChange(tree->mOutLineView());
    settle();
    saveWindow(window, QStringLiteral("advanced-window-all-printers.png"), QStringLiteral("advanced window, all printers"));
    // The two stages that follow select rows in the table, so the list view has to be in front
    // again.
    m_advanced->showTMXViews(views.at(1));
    settle();
    saveAdvancedPanes();
    saveSettingsPages();
}

void ScreenshotTour::saveAdvancedPanes()
{
    // The first printer of the list that answers: the panes show what it offers.
    TMXTreeViewController* list = m_advanced->treeViewController();
    TMXTableView* table = list->mTableView();
    const TMXPrinterArray printers = list->mAllPrinters();
    int row = 0;
    // With the first two printers inactive and the third not, row ends at 2. A printer without any
    // information yet also stops the search. When all are inactive, row reaches the size of the
    // list and no pane is saved.
    while (row < printers.size() && printers.at(row)->printerInfo()
           && printers.at(row)->printerInfo()->printerStatus() == TMXPrinterInfo::kInactive)
        ++row;
    if (row >= printers.size())
        return;
    // The index found in the printer list is used as the table's row, so the two must be in the
    // same order.
    table->selectRowIndexes(row, false);
    list->tableViewSelectionDidChange(table);
    settle();
    QToolBar* toolbar = m_advanced->mMainWindowToolbar();
    for (const Pane& pane : kPanes) {
        if (stopped())
            return;
        QAction* item = m_advanced->itemForItemIdentifier(toolbar, pane.identifier, true);
        // trigger() does nothing on a disabled action, so without this test the previous pane
        // would be saved again under this pane's name.
        if (!m_advanced->toolbarItemIdentifiers().contains(pane.identifier) || !item || !item->isEnabled())
            continue;
        item->trigger();
        settle();
        const QString what = QStringLiteral("advanced window, ") + QString::fromLatin1(pane.what);
        saveWindow(m_advanced->window(), QString::fromLatin1(pane.fileName), what);
        idle(what);
    }
}

// Looks for the first printer whose settings page really comes up, saves every tab of it, and ends
// there; the other rows are only tried until one succeeds.
void ScreenshotTour::saveSettingsPages()
{
    TMXTreeViewController* tree = m_advanced->treeViewController();
    TMXTableView* table = tree->mTableView();
    auto* page = dynamic_cast<TMXDeviceSettingsView*>(m_advanced->mTMXDeviceSettingsView());
    if (!page)
        return;
    for (int row = 0; row < table->numberOfRows() && !stopped(); ++row) {
        table->selectRowIndexes(row, false);
        tree->tableViewSelectionDidChange(table);
        settle();
        if (!m_advanced->toolbarItemIdentifiers().contains(TMXShell::kDeviceSettingsItemIdentifier))
            continue;
        m_advanced
            ->itemForItemIdentifier(
                m_advanced->mMainWindowToolbar(), TMXShell::kDeviceSettingsItemIdentifier, true)
            ->trigger();
        settle();
        QTabBar* tabs = page->settingsTabView();
        // The page object exists whichever printer is selected, so what counts is that the window
        // displays it now and that it has tabs. Otherwise the next row is tried.
        if (m_advanced->baseDisplayView()->widget() != page || tabs->count() == 0)
            continue;
        idle(QStringLiteral("advanced window, device settings"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // The grab shows what the layout made of the tab.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QString name;
            // A second tab called "Paper Handling" is saved as
            // "advanced-window-settings-2-paper-handling.png".
            for (const QChar c : tabs->tabText(tab))
                name += c.isLetterOrNumber() ? c.toLower() : QLatin1Char('-');
            saveWindow(m_advanced->window(),
                QStringLiteral("advanced-window-settings-%1-%2.png").arg(tab + 1).arg(name),
                QStringLiteral("advanced window, device settings, ") + tabs->tabText(tab));
            // Asked on every tab, because a storage button counts as visible only while the tab
            // that holds it is in front.
            saveStorageDialogs();
        }
        // Leaves the window on the home view, not on the settings of the printer just visited.
        m_advanced->addHomeView();
        return;
    }
}

void ScreenshotTour::saveStorageDialogs()
{
    QWidget* page = m_advanced->mTMXDeviceSettingsView();
    for (const StorageButton& storage : kStorageButtons) {
        auto* button = page->findChild<QPushButton*>(storage.name);
        if (!button || !button->isVisible() || !button->isEnabled() || stopped())
            continue;
        saveDialogOpenedBy([button] { button->click(); }, QString::fromLatin1(storage.fileName),
            QStringLiteral("advanced window, ") + QString::fromLatin1(storage.what));
    }
}

// open() does not return while a modal dialog is up, so the timer has to be started before it. Its
// ticks are delivered by the dialog's own loop, where the picture is taken and the dialog
// dismissed, which lets open() return. The handler refers to local variables, which is sound
// because the timer ends with this function.
bool ScreenshotTour::saveDialogOpenedBy(
    const std::function<void()>& open, const QString& fileName, const QString& what)
{
    // The dialog runs its own loop: it is saved from there, once the wait for the device's lists is over.
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The progress panel of a worker is modal too; it is passed over by its name, and the
        // polling goes on until the real dialog has taken its place.
        if (!dialog || dialog->objectName() == WorkerTask::kModalPanelName || !dialog->isVisible())
            return;
        // Stopped before anything else, so that no later tick takes the same dialog a second time.
        poll.stop();
        saved = saveWindow(dialog, fileName, what);
        // Also done when the save failed, or open() would wait for an answer nobody gives.
        dialog->reject();
    });
    poll.start(kSettlePoll);
    open();
    if (!saved)
        report(what + QStringLiteral(": no dialog opened"));
    return saved;
}

// Waits until no worker is pending, however long that takes, while the event loop goes on
// delivering their results. The count is first read one interval after the call, not on entry, so
// work that the last action merely queued has a turn to start.
void ScreenshotTour::settle()
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (WorkerTask::pendingCount() == 0)
            loop.quit();
    });
    poll.start(kSettlePoll);
    loop.exec();
    // The progress veils go on the next turn; the layouts of what was shown run on posted requests.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Measures what the program costs while nothing is asked of it. The event loop keeps running, so
// timers and repaints count. With processor time going from 5.00 s to 5.03 s over ten seconds, the
// line ends "cpu 30 ms in 10000 ms". The time covers all threads, so it can exceed the time
// passed.
void ScreenshotTour::idle(const QString& what)
{
    if (m_idleSeconds <= 0 || stopped())
        return;
    using Clock = std::chrono::steady_clock;
    const auto processorBefore = processorTime();
    const auto before = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(m_idleSeconds), &loop, &QEventLoop::quit);
    loop.exec();
    const auto used
        = std::chrono::duration_cast<std::chrono::milliseconds>(processorTime() - processorBefore);
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before);
    report(QStringLiteral("idle %1: cpu %2 ms in %3 ms").arg(what).arg(used.count()).arg(passed.count()));
}

bool ScreenshotTour::save(int index, const QString& printerName)
{
    return saveWindow(m_controller.mNormalWindow(), fileName(index, printerName), printerName);
}

bool ScreenshotTour::saveWindow(QWidget* window, const QString& fileName, const QString& what)
{
    // After the first failure no further picture is tried, so callers need not check each result.
    if (m_failed)
        return false;
    const QString path = QDir(m_folder).absoluteFilePath(m_prefix + fileName);
    // Nothing drawn before its layout ran: a toolbar shown in this turn has no items placed yet.
    window->ensurePolished();
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QByteArray png;
    QBuffer buffer(&png);
    // The memory of the window as its user has it, which a bench reads: grabbing and writing pictures is
    // the tour's own work (Qt loads every image plugin it has to write one).
    if (!std::exchange(m_drawnReported, true))
        report(QStringLiteral("window drawn, resident %1 kB").arg(residentKiB()));
    const QPixmap picture = window->grab();
    // The picture is encoded in memory first and the file is written only from complete data, so a
    // failed encoding leaves no file behind.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")
        || !AtomicFile::write(path, png)) {
        std::fprintf(stderr, "nexolt: cannot save %s\n", qUtf8Printable(path));
        // Set before terminate(), so that stopped() already holds for whatever runs during the
        // quit.
        m_failed = true;
        m_controller.terminate();
        return false;
    }
    report(what + QStringLiteral(": ") + path);
    return true;
}
