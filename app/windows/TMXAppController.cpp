/*
 * Runs the application around its two windows: launch, choice of window, the basic window's
 * printer details, companion programs and quitting. Slow work goes to workers, which enumerate the
 * printers or read the chosen one into a TMXPrinterFetch; callbacks then take the results in and
 * show them. The selected printer is shared through TMXDataModel and TMXPrinterList, which the
 * table methods read at each reload. At launch awakeFromNib, applicationWillFinishLaunching and
 * applicationDidFinishLaunching have to run in that order, because m_launchState decides what
 * happens to a print queue handed over.
 */
#include "app/windows/TMXAppController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXAdvanceWindowControl.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXDeviceURL.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXPrinterExtension.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXUserResources.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXHelpXmlParser.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXLogin.h"
#include "app/windows/TMXOrderSupplyWindowController.h"
#include "app/windows/TMXPreferenceWindowController.h"
#include "app/windows/TMXPrinterFetch.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerOrderLink.h"
#include "app/windows/TMXTonerTableCells.h"
#include "app/windows/TMXVerticalScrollerView.h"
#include "model/TMXApplicationData.h"
#include "model/TMXCapXMLDownloader.h"
#include "model/TMXConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXModelInfo.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXTonerInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/TMXUSBStatus.h"
#include "model/TMXXmlParser.h"
#include "platform/core/Bundle.h"
#include "platform/core/DesktopEntryFile.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/FolderCleaner.h"
#include "platform/core/PrintManager.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemLog.h"
#include "platform/core/SystemRoot.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/UserFolders.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/MainThread.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/WorkerTask.h"
#include "platform/gui/PaletteColors.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <atomic>
#include <functional>

// Set when a printer is chosen and cleared by numberOfRowsInTableView at the next reload of a
// toner table, which then reports no rows. The table is thus empty while the device is being read,
// and the reload after the fetch fills it.
bool gIsSelectedPrinterChanged = false;

using NSObjectLocalizationExtension::localizedStrings;

namespace {

// Null before a controller is constructed and after it is destroyed, so callers of
// sharedAppController have to test the result.
std::atomic<TMXAppController*> gSharedController{nullptr};

// Level bars made per toner table. It matches getTonerForRow, which names rows 0 to 3 black, cyan,
// magenta and yellow.
constexpr int kTonerRows = 4;
constexpr int kDetailStatusPointSize = 13;
constexpr int kToolbarIconSide = 24;
using TMXShell::kNotAvailable;
// The no-information view: a picture with its caption, in the content view's lower-left coordinates.
const QRectF kNoInformationFrame(100, 50, 350, 350);
// The caption is a child of the picture's label, so this frame counts from that label's lower left
// corner.
const QRectF kNoInformationTextFrame(80, 70, 350, 13);
constexpr int kNoInformationPointSize = 11;
// Files of the per-user application-support folder that stay when the cached pictures go.
const QStringList kKeptCacheFiles{QStringLiteral("PrinterIPTable.plist"),
                                  QString(TMXShell::kDirectApplicationFile),
                                  QString(TMXShell::kDefaultScanSettingsFile)};

// A printer on USB carries kUSBPortAddress where a network printer has its address. This test
// decides how its state and capabilities are read and which arguments a companion gets. A printer
// without info counts as not USB.
bool isUSB(const TMXPrinter& printer)
{
    return printer.printerInfo() && printer.printerInfo()->primaryIPAddress() == TMX::kUSBPortAddress;
}

// False without a printer or its info, so showFetchedPrinter treats both like an inactive printer.
bool isActive(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->printerInfo() && printer->printerInfo()->isPrinterActive();
}

// A folder usually has its execute permission set as well, so the test for a regular file is
// needed beside the one for permission.
bool isInstalled(const QString& executable)
{
    const QFileInfo info(executable);
    return info.isFile() && info.isExecutable();
}

void launchIfInstalled(const QString& absolutePath, const QStringList& arguments)
{
    // A companion that is not installed is not started, and nothing is said.
    const QString executable = SystemRoot::resolve(absolutePath);
    if (isInstalled(executable))
        DesktopServices::instance().launchProgram(executable, arguments);
}

QVariantMap directApplicationEntry(const QString& name, const QString& image)
{
    return {{TMXShell::kDirectApplicationNameKey, name},
            {TMXShell::kDirectApplicationImageKey, image},
            {TMXShell::kDirectApplicationPathKey, QString(TMXShell::kKorvanePictoraBundle)}};
}

// Gives an empty list when there is no printer or no info, so the table methods can count the rows
// and check an index without testing for null first.
QList<std::shared_ptr<TMXTonerInfo>> tonerRows(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->printerInfo() ? printer->printerInfo()->tonerInfo()
                                             : QList<std::shared_ptr<TMXTonerInfo>>();
}

QList<std::shared_ptr<TMXPaperInfo>> paperRows(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->printerInfo() ? printer->printerInfo()->paperInfo()
                                             : QList<std::shared_ptr<TMXPaperInfo>>();
}

} // namespace

// The controller constructed last is the shared one. The termination handler captures this object,
// so the destructor has to take it back. The exit handler set here is what terminate finally
// queues.
TMXAppController::TMXAppController(QObject* parent)
    : QObject(parent)
    , m_fetch(this, kConcurrentFetches)
    , m_enumeration(this)
    , m_shellServices(&TMXShellServices::instance())
    , m_exitHandler([] { QCoreApplication::exit(0); })
{
    gSharedController = this;
    m_shellServices->setTerminationHandler([this] { terminate(); });
}

TMXAppController::~TMXAppController()
{
    // Clears the shared pointer only if it still names this object; a controller constructed later
    // stays registered. The local copy is needed because a failed exchange writes the current
    // value into it.
    TMXAppController* self = this;
    gSharedController.compare_exchange_strong(self, nullptr);
    m_shellServices->setTerminationHandler(nullptr);
    setLevelViewArray({});
}

// Hands out plain pointers in row order. A bar destroyed with its table stays in the list as null,
// so the bars after it keep their row numbers; callers have to test each one.
QList<TMXTonerInformationView*> TMXAppController::mTonerlevelViewArray() const
{
    QList<TMXTonerInformationView*> bars;
    for (const auto& bar : m_tonerlevelViewArray)
        bars.append(bar);
    return bars;
}

// The array owns its bars: the old ones are deleted before the new ones are taken in. A list that
// contains a bar already held here would therefore be left with a dangling pointer, so callers
// pass new bars or none.
void TMXAppController::setLevelViewArray(const QList<TMXTonerInformationView*>& views)
{
    // Bars that a gone table took with it are null here.
    for (const auto& bar : m_tonerlevelViewArray)
        delete bar.data();
    m_tonerlevelViewArray.clear();
    for (TMXTonerInformationView* view : views)
        m_tonerlevelViewArray.append(view);
}

TMXAppController* TMXAppController::sharedAppController()
{
    return gSharedController.load();
}

std::shared_ptr<TMXPrinter> TMXAppController::dataModelPrinter() const
{
    return TMXDataModel::sharedDataModel().selectedPrinter();
}

// Gives the level bars for a toner table. The basic window's table, or a null table, gets the bars
// made in loadInitials; another table gets bars of its own, since a bar has one parent and shows
// in one place.
QList<TMXTonerInformationView*> TMXAppController::tonerBarsOf(TMXTableView* table) const
{
    if (!table || (m_window && table == m_window->mTonerTableView))
        return mTonerlevelViewArray();
    QList<TMXTonerInformationView*> bars;
    // The bars are found again by name among the viewport's direct children, so they are made at
    // the first call and reused afterwards. The viewport is their parent and deletes them.
    for (int row = 0; row < kTonerRows; ++row) {
        const QString name = QStringLiteral("tonerLevelView%1").arg(row);
        auto* bar
            = table->viewport()->findChild<TMXTonerInformationView*>(name, Qt::FindDirectChildrenOnly);
        if (!bar) {
            bar = new TMXTonerInformationView(table->viewport());
            bar->setObjectName(name);
            bar->hide();
        }
        bars.append(bar);
    }
    return bars;
}

// Launch and window modes.

void TMXAppController::awakeFromNib(TMXBasicWindow* window)
{
    // The window may be null. The cached pictures are then still cleared and loadInitials still
    // runs, but nothing is connected, translated or given a toolbar.
    m_window = window;
    m_isModeChanged = false;
    removePrinterImageFolders();
    if (m_window) {
        connectWindow();
        m_window->setWindowTitle(TMXApplicationData::getApplicationName());
        // Loads the language file, so it comes before setupToolbar, which fetches its labels and
        // tool tips in that language.
        initializeLocalisation();
        m_window->mTonerTableView->setAllowsEmptySelection(true);
        m_window->mPaperTableView->setAllowsEmptySelection(true);
        m_window->mDetailStatusTextView->setFont(TMXSystemFont::systemFontOfSize(kDetailStatusPointSize));
        m_window->guideButton->hide();
        setupToolbar();
    }
    loadInitials();
    m_launchState = LaunchState::Woken;
}

void TMXAppController::connectWindow()
{
    TMXBasicWindow* window = m_window;
    // The paper table is served from the start. The toner table gets its data source later, from
    // setTableDelegates, when the basic window opens at launch or takes over from the advanced
    // one.
    window->mPaperTableView->setDataSource(this);
    connect(window->guideButton, &QPushButton::clicked, this,
            [this] { guideButtonClicked(m_window->guideButton); });
    connect(window->orderSuppliesButton, &QPushButton::clicked, this,
            [this] { orderFrontOrderSuppyWindow(m_window->orderSuppliesButton); });
    // The entries are recognised by object name, which does not depend on the language. An entry
    // with another name is left unconnected.
    for (QAction* action : window->appMenu->actions()) {
        if (action->objectName() == QLatin1String("aboutItem"))
            connect(action, &QAction::triggered, this, [this] { showAboutPanel(nullptr); });
        else if (action->objectName() == QLatin1String("preferencesItem"))
            connect(action, &QAction::triggered, this, [this] { showPreferences(nullptr); });
        else if (action->objectName() == QLatin1String("quitItem"))
            connect(action, &QAction::triggered, this, [this] { terminate(); });
    }
    // Lets eventFilter see the window being activated.
    window->installEventFilter(this);
}

bool TMXAppController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the window may be going, and then is no basic window any more.
    if (event->type() == QEvent::WindowActivate && watched == m_window.data())
        windowDidBecomeMain();
    return QObject::eventFilter(watched, event);
}

void TMXAppController::removePrinterImageFolders()
{
    // The vendor and application names come from the Info.plist: each must stay one folder below the
    // per-user application-support folder, so nothing else is ever emptied.
    const QString vendor = TMXApplicationData::getVendorName();
    const QString application = TMXApplicationData::getApplicationName();
    if (!FolderCleaner::isSafeComponent(vendor) || !FolderCleaner::isSafeComponent(application))
        return;
    FolderCleaner::removeAllEntriesExcept(UserFolders::applicationSupport(), {vendor, application},
                                          kKeptCacheFiles);
}

// Loads the language chosen in the settings and then translates the basic window's widgets.
// Without a window the language is still loaded, because alerts and the help page use the
// translator too.
void TMXAppController::initializeLocalisation()
{
    TMXLanguageTranslator& translator = languageTranslator();
    translator.loadLanguageFile(translator.getLauguageSetting(),
                                TMXModelInfo::getApplicationPath() + QStringLiteral("LANG"));
    if (!m_window)
        return;
    TMXBasicWindow* window = m_window;
    window->appMenu->setTitle(TMXApplicationData::getApplicationName());
    for (QObject* object : std::initializer_list<QObject*>{
             window->mTonerTableView, window->mPaperTableView, window->detailedInfoTabView,
             window->guideButton, window->orderSuppliesButton, window, window->percentageValueLabel,
             window->statusLabel, window->menuBar()})
        localizedStrings(object);
    // The prefix is added after the translation, so that the label is looked up by its plain text:
    // "level" would become "* % level".
    window->percentageValueLabel->setText(QStringLiteral("* % ") + window->percentageValueLabel->text());
}

// Prepares the stored settings and the level bars. Dropping the outdated entry and adding the
// default ones both rewrite the same stored dictionary, so they run one after the other, the
// removal first.
void TMXAppController::loadInitials()
{
    removeOldVornPrinter();
    validateDefaultApplication();
    // The toner level bars live in the toner table, one per row, hidden until a row shows one.
    QList<TMXTonerInformationView*> bars;
    for (int row = 0; row < kTonerRows; ++row) {
        // With a window the viewport becomes the parent. Without one the bar has no parent, and
        // setLevelViewArray's array alone is responsible for deleting it.
        auto* bar = new TMXTonerInformationView(m_window ? m_window->mTonerTableView->viewport() : nullptr);
        bar->setObjectName(QStringLiteral("tonerLevelView%1").arg(row));
        bar->hide();
        bars.append(bar);
    }
    setLevelViewArray(bars);
    saveDefaultProfileToPreferences();
    loadInitailApplications();
}

// The launch state is still before DidFinish here, so handleAppleEvent only notes the queue as
// pending. The view type is set back to the list at each launch, so an earlier choice of the tree
// does not carry over.
void TMXAppController::applicationWillFinishLaunching(const QString& queueId)
{
    handleAppleEvent(queueId);
    UserDefaults::standard().setObject(TMXShell::kViewTypeList, TMXShell::kViewTypeDefault);
    m_launchState = LaunchState::WillFinish;
}

void TMXAppController::handleAppleEvent(const QString& queueId)
{
    // The address found for an earlier event is forgotten at once, so an event without a queue, or
    // with one that cannot be resolved, leaves no old printer to be selected.
    m_sProxyPrinterDeviceURI.clear();
    m_latestProxyQueueID = queueId;
    if (QWidget* window = getVisibleWindow()) {
        window->raise();
        window->activateWindow();
    }
    if (queueId.isEmpty())
        return;
    // The launch's own event is resolved by the enumeration worker, before the printers are handed over.
    if (m_launchState < LaunchState::DidFinish)
        m_pendingProxyQueueID = queueId;
    else
        resolveProxyPrinter(queueId, true);
}

// Runs on worker threads, so it is static and touches no member.
QString TMXAppController::createPrinterWithID(const QString& queueId)
{
    return PrintManager::deviceURIForQueue(queueId);
}

// Looks the queue up on a worker and comes back with the result. The queue's name travels along,
// because another event may have arrived in the meantime and proxyPrinterResolved has to notice
// that.
void TMXAppController::resolveProxyPrinter(const QString& queueId, bool selectWhenResolved)
{
    WorkerTask::start(
        this, nullptr, [queueId] { return createPrinterWithID(queueId); },
        [this, queueId, selectWhenResolved](const QString& uri) {
            proxyPrinterResolved(queueId, uri, selectWhenResolved);
        });
}

// Remembers the address a queue resolved to and, if asked, selects its printer. If queue A is
// asked for and then B, m_latestProxyQueueID holds B, and an answer for A that comes late is
// dropped.
void TMXAppController::proxyPrinterResolved(const QString& queueId, const QString& deviceURI, bool select)
{
    // Only the latest event counts; an unknown queue leaves nothing remembered.
    if (queueId != m_latestProxyQueueID || deviceURI.isEmpty())
        return;
    m_sProxyPrinterDeviceURI = deviceURI;
    // The address is kept even when nothing is selected now. Selection is left alone while a fetch
    // is running or the basic window is hidden; showBasicWindowMode reads the address when it next
    // selects a printer.
    if (!select || m_isTerminating || isFetching() || !m_window || !m_window->isVisible())
        return;
    const std::shared_ptr<TMXPrinter> printer = selectedProxyPrinter(deviceURI);
    if (printer)
        m_window->mVerticalScrollView->selectItemWithTag(int(m_allPrinters.indexOf(printer)));
}

// Opens the window first, without a selection, then enumerates the printers on a worker and
// selects one when they are known. The state is set to DidFinish at the start, so a queue arriving
// from now on is resolved directly instead of waiting as pending.
void TMXAppController::applicationDidFinishLaunching(std::function<void()> launched)
{
    m_launchState = LaunchState::DidFinish;
    TMXFeatureServices::instance().sharedDaemonManager().manageDaemon(TMXDaemonManagerControl::kModeLaunch);

    fetchViewInformation(false);
    QWidget* window = getVisibleWindow();
    if (window && window == m_window)
        setTableDelegates();

    struct Launch
    {
        QString proxyDeviceURI;
        TMXPrinterArray printers;
    };
    // Taking the pending queue out of the member makes sure it is resolved once. The worker gets a
    // copy and does not read the member.
    const QString pending = std::exchange(m_pendingProxyQueueID, QString());
    m_enumeration.start(
        contentOf(window),
        [pending] {
            // The launch's queue is known before the printers are.
            Launch found;
            if (!pending.isEmpty())
                found.proxyDeviceURI = createPrinterWithID(pending);
            found.printers = updateDataSource();
            return found;
        },
        [this, pending, launched](const Launch& found) {
            // Stored before fetchViewInformation runs below, because that call selects the printer
            // with this address. For the same reason no selection is asked for here.
            if (!pending.isEmpty())
                proxyPrinterResolved(pending, found.proxyDeviceURI, false);
            setAllPrinters(found.printers);
            updateUI();
            if (m_isTerminating)
                return;
            m_launchState = LaunchState::Running;
            fetchViewInformation(true);
            if (launched)
                launched();
        });
}

// Reads the printer list on a worker, then takes it in and updates both windows before it calls
// then. The callback is skipped when the application is ending, when the receiver has been
// destroyed and when no receiver was given.
void TMXAppController::enumeratePrinters(QWidget* window, QObject* receiver, std::function<void()> then)
{
    m_enumeration.start(
        contentOf(window), [] { return updateDataSource(); },
        [this, receiver = QPointer<QObject>(receiver), then](const TMXPrinterArray& printers) {
            setAllPrinters(printers);
            updateUI();
            if (!m_isTerminating && receiver && then)
                then();
        });
}

// Runs on a worker, so it is static and works through the shared objects. The result is handed
// back as a value and becomes m_allPrinters in the caller's callback, not here.
TMXPrinterArray TMXAppController::updateDataSource()
{
    sendRefreshNotification();
    TMXPrinterList& list = TMXPrinterList::sharedPrinterList();
    list.populatePrinterList();
    return list.printerList();
}

void TMXAppController::sendRefreshNotification()
{
    // The notification's name is built from the vendor, so without a vendor nothing is posted.
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor.isEmpty())
        return;
    DistributedNotificationCenter::defaultCenter().postNotificationName(
        TMXShell::refreshNotification(vendor), QString(), {});
}

// Both windows get the new list, whichever is showing, so that a switch of modes finds it in
// place.
void TMXAppController::updateUI()
{
    if (m_advanceWindow)
        m_advanceWindow->refreshAllViews();
    initializeAllViews();
}

void TMXAppController::initializeAllViews()
{
    if (m_window)
        m_window->mVerticalScrollView->updateViewWithContentArray(m_allPrinters);
}

// Called twice during a launch: with false to open the window of the stored mode, and with true,
// once the printers are known, to select one in it.
void TMXAppController::fetchViewInformation(bool select)
{
    if (TMXPreferenceFile::launchWindowMode() == TMXShell::kViewModeAdvanced)
        showAdvancedWindowMode(select);
    else
        showBasicWindowMode(select);
}

void TMXAppController::showAdvancedWindowMode(bool select)
{
    // Without an advanced window the basic one opens, and hears the outside services as it always does.
    if (!m_advanceWindow) {
        TMXFeatureServices::instance().sharedDaemonManager().addObserverIfBasicMode();
        showBasicWindowMode(select);
        return;
    }
    if (select)
        m_advanceWindow->loadAdvanceWindow();
    else
        m_advanceWindow->showWindow();
    if (QWidget* window = m_advanceWindow->mWindow())
        window->setWindowTitle(TMXApplicationData::getApplicationName());
}

// With false it centres and opens the window; with true it prepares the window that is already
// open and selects a printer. The title and the order button are set in both cases.
void TMXAppController::showBasicWindowMode(bool select)
{
    if (!m_window)
        return;
    TMXBasicWindow* window = m_window;
    if (select) {
        saveToPreferences(QString(TMXShell::kLastModeBasic), TMXShell::kLastModeUsedKey);
        // The window starts with the no-information look, which stays until a printer that is
        // active is shown.
        setShouldResetViewIfPrinterInActive(true);
        window->mPrinterImageDisplayView->setPixmap(
            NamedImage::imageNamed(TMXShell::kDefaultPrinterImage, window->mPrinterImageDisplayView->size(),
                                   NamedImage::Fit::ShrinkWithin));
        // The first printer is selected unless a queue was handed over and its device address is
        // in the list.
        int index = 0;
        if (!m_sProxyPrinterDeviceURI.isEmpty())
            if (const auto printer = selectedProxyPrinter(m_sProxyPrinterDeviceURI))
                index = int(m_allPrinters.indexOf(printer));
        window->mVerticalScrollView->selectItemWithTag(index);
    } else {
        if (const QScreen* screen = window->screen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        window->show();
        window->raise();
        window->activateWindow();
    }
    window->setWindowTitle(TMXApplicationData::getApplicationName());
    window->orderSuppliesButton->setVisible(TMXApplicationData::shouldIncludeOrderSupplies());
    const QString vendor = TMXApplicationData::getVendorName();
    // These are the two vendors that orderFrontOrderSuppyWindow acts on; for another one the
    // button would have no effect.
    window->orderSuppliesButton->setEnabled(vendor == TMX::kVendorKorvane || vendor == TMX::kVendorVorn);
}

void TMXAppController::showAdvanceMode(QObject*)
{
    // Without an advanced window nothing is stored and the basic window stays open.
    if (!m_advanceWindow)
        return;
    // The advanced window is up before the basic one closes, so closing it does not end the application.
    saveToPreferences(QString(TMXShell::kLastModeAdvanced), TMXShell::kLastModeUsedKey);
    m_advanceWindow->showWindow();
    m_advanceWindow->loadAdvanceWindow();
    if (QWidget* window = m_advanceWindow->mWindow())
        window->setWindowTitle(TMXApplicationData::getApplicationName());
    if (m_window)
        m_window->close();
}

// The basic window is returned when it is visible. Otherwise the result is the advanced window,
// whether or not it is showing, or null when there is none, so callers have to test it.
QWidget* TMXAppController::getVisibleWindow() const
{
    if (m_window && m_window->isVisible())
        return m_window;
    return m_advanceWindow ? m_advanceWindow->mWindow() : nullptr;
}

// Returns the first printer whose address is exactly the given one. It is taken from
// m_allPrinters, so callers can use indexOf there to get its tag in the strip.
std::shared_ptr<TMXPrinter> TMXAppController::selectedProxyPrinter(const QString& deviceURI) const
{
    for (const auto& printer : m_allPrinters)
        if (printer->printerDeviceURL() == deviceURI)
            return printer;
    return nullptr;
}

// Basic window.

void TMXAppController::iconScrollViewSelectionDidChange(TMXButton* item)
{
    if (m_isTerminating || !m_window || !item)
        return;
    m_window->guideButton->hide();
    const TMXPrinterArray printers = TMXPrinterList::sharedPrinterList().printerList();
    // The tag is an index into the printer list. The list may have changed since the strip was
    // filled, so an index outside it is ignored.
    if (item->tag() < 0 || item->tag() >= printers.size())
        return;
    const std::shared_ptr<TMXPrinter> printer = printers.at(item->tag());
    // Read before the selection is replaced below; afterwards it could no longer be told which
    // printer was left.
    const std::shared_ptr<TMXPrinter> previous = dataModelPrinter();
    // The fetch right after a switch of modes keeps the selections; it is this one, whatever comes later.
    const bool modeChanged = m_isModeChanged.exchange(false);
    if (!modeChanged) {
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        TMXPrinterList::sharedPrinterList().markSelectedPrinter(printer);
    }
    // The chosen printer shows at once, with what is known of it, while its device is read.
    gIsSelectedPrinterChanged = true;
    showFetchedPrinter(printer);
    // The printer left has its state read again for its own picture, beside the chosen one's fetch, which a
    // silent device would otherwise hold up. One passed over before its fetch ended keeps its picture.
    const bool again = previous && previous == printer;
    // If A was fetched and B is chosen, previous is A, the printer fetched last, and its state is
    // read again. If C is chosen before B's fetch ends, previous is B while the last one fetched
    // is still A, so B is not read.
    if (previous && !again && previous == m_lastFetchedPrinter.lock())
        readStateOfPrinterLeft(previous);
    TMXPrinterFetch fetch(printer, TMXPrinterFetch::Taken::Everything);
    // The worker fills a fetch object of its own, and the result reaches the shared printer
    // through takeIn in the callback. The details are then shown a second time, now with the
    // values read from the device.
    m_fetch.start(
        detailPane(),
        [fetch, modeChanged, again]() mutable {
            fetchPrinterInformation(fetch, modeChanged, again);
            return fetch;
        },
        [this](const TMXPrinterFetch& fetched) {
            fetched.takeIn();
            m_lastFetchedPrinter = fetched.printer();
            showStateInStrip(fetched.printer());
            showFetchedPrinter(fetched.printer());
        });
}

// Reads just the state of the printer that was left, apart from m_fetch, so that neither read
// waits for the other.
void TMXAppController::readStateOfPrinterLeft(const std::shared_ptr<TMXPrinter>& printer)
{
    // A read under way brings the state in anyway.
    if (m_stateReads.contains(printer.get()))
        return;
    // The raw pointer serves as a key and is not followed. It is removed in the callback, so at
    // most one such read per printer is under way and the next one becomes possible when it has
    // ended.
    m_stateReads.insert(printer.get());
    TMXPrinterFetch read(printer, TMXPrinterFetch::Taken::State);
    WorkerTask::start(
        this, nullptr,
        [read]() mutable {
            read.readState();
            return read;
        },
        [this](const TMXPrinterFetch& done) {
            m_stateReads.remove(done.printer().get());
            done.takeIn();
            showStateInStrip(done.printer());
        });
}

QWidget* TMXAppController::detailPane() const
{
    return m_window ? m_window->printerInformationView : nullptr;
}

// For a main window this is the central widget, which leaves out its menu and toolbar. Another
// window stands for itself, and null stays null.
QWidget* TMXAppController::contentOf(QWidget* window)
{
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

void TMXAppController::showFetchedPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    if (m_isTerminating || !m_window)
        return;
    // Runs before the details are filled in. For an inactive printer it hides the guide button and
    // disables the companion buttons, and updatingPrinterInformation then leaves both that way.
    setShouldResetViewIfPrinterInActive(!isActive(printer));
    updatingPrinterInformation();
}

// Runs on a worker and works on the fetch's own copy of the printer. A fetch without a copy has
// nothing to read and ends at once.
void TMXAppController::fetchPrinterInformation(TMXPrinterFetch& fetch, bool modeChanged, bool chosenAgain)
{
    if (!fetch.copy())
        return;
    // A printer chosen again is not read by readStateOfPrinterLeft, which serves a different
    // printer that was left, so its state is read here.
    if (chosenAgain)
        fetch.readState();
    // When the device was not read anew, the capability document already held is still the right
    // one, so checkIfScanIsPresent is told to reuse it.
    const bool refreshed = fetch.refreshForChoice(modeChanged);
    checkIfScanIsPresent(*fetch.copy(), !refreshed);
}

// Decides whether the printer can scan to the computer and stores the answer for
// updateDirectMenuApplications. The default is set to false first, so that each early return
// below, be it for a missing model name or a missing document, means no scan.
void TMXAppController::checkIfScanIsPresent(TMXPrinter& printer, bool reuseDocument)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(false, TMXShell::kIsScanPresentDefault);
    if (!printer.printerInfo())
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    // The model name may not have been read yet. One attempt is made to get it; without a name the
    // check ends.
    if (info.modelName().isNull())
        TMXPrinterList::updateSettingsForPrinter(printer);
    if (info.modelName().isNull())
        return;
    QByteArray capability;
    if (reuseDocument) {
        capability = info.capXMLData();
    } else {
        // The old document is dropped before the new one is asked for. USB printers are addressed
        // by VID, PID and serial number, where -1 marks an ID that is not known, and the others by
        // address. A read that fails thus leaves a null document instead of an outdated one.
        info.setCapXMLData(QByteArray());
        if (isUSB(printer)) {
            if (info.VID() != -1 && info.PID() != -1)
                capability = TMXUSBIOManager::getCapXml(info.VID(), info.PID(), info.serialNumber());
        } else {
            capability = TMXCapXMLDownloader::getCapXml(info.primaryIPAddress());
        }
        info.setCapXMLData(capability);
    }
    // Null means that no document was obtained, which is logged. An empty but non-null document
    // goes on to the parser.
    if (capability.isNull()) {
        SystemLog::write(TMXShell::kNoCapabilityLogLine);
        return;
    }
    TMXXmlParser parser;
    parser.setXMLData(capability);
    const std::optional<TMXXmlAttributes> scan
        = parser.getDictionaryForPath(TMXShell::kScan2PCCapabilityPath);
    // Scanning counts as present when the element exists in the document and has at least one
    // attribute.
    if (scan && !scan->isEmpty())
        defaults.setObject(true, TMXShell::kIsScanPresentDefault);
}

// Fills the basic window from the printer marked as selected in TMXPrinterList. It runs once right
// after a choice, with what is already known, and again after the fetch, so each field has to cope
// with missing values.
void TMXAppController::updatingPrinterInformation()
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    if (!m_window || !printer || !printer->printerInfo())
        return;
    TMXBasicWindow* window = m_window;
    const TMXPrinterInfo& info = *printer->printerInfo();

    const QVariantMap details = TMXPrinterExtension::getPrinterStatusDetails(*printer);
    window->setStatus(fetchLocalizedString(details.value(QStringLiteral("Status")).toString()),
        details.value(QStringLiteral("StatusImage")).value<QPixmap>());

    setValueForTextFieldWithLabel(info.modelName(), window->mModelNameValueTextField, QStringLiteral(""));
    const QString address = info.primaryIPAddress();
    setValueForTextFieldWithLabel(
        address, window->mIPAddressValueTextField,
        address == TMX::kUSBPortAddress ? QStringLiteral("") : fetchLocalizedString(QStringLiteral("IP: ")));
    const QSize room = window->mPrinterImageDisplayView->size();
    QPixmap picture = NamedImage::readPicture(info.printerImagePath(), room, NamedImage::Fit::ShrinkWithin);
    // A printer without a readable picture of its own gets the default one, fitted into the same
    // space.
    if (picture.isNull())
        picture = NamedImage::imageNamed(TMXShell::kDefaultPrinterImage, room, NamedImage::Fit::ShrinkWithin);
    window->mPrinterImageDisplayView->setPixmap(picture);
    setValueForTextFieldWithLabel(info.location(), window->locationTextField,
                                  fetchLocalizedString(QStringLiteral("Location : ")));
    window->mDetailStatusTextView->setPlainText(
        info.detailStatus().isNull() ? QStringLiteral("") : fetchLocalizedString(info.detailStatus()));

    const QString manual = TMXModelInfo::getManualPath(info.modelName());
    // Without a manual the guide button is hidden. With one it shows for an active printer, and
    // its text depends on whether the printer is ready. For an inactive printer it is left as it
    // is, already hidden by setShouldResetViewIfPrinterInActive.
    if (manual.isNull()) {
        showTroubleShootButton(false);
    } else if (info.isPrinterActive()) {
        window->guideButton->setText(info.printerStatus() == TMXPrinterInfo::kReady
                                         ? fetchLocalizedString(QStringLiteral("User's Guide"))
                                         : getGuideButtonTitleForPrinterError());
        showTroubleShootButton(true);
    }

    // An inactive printer keeps the companion buttons that the no-information look disabled.
    if (info.isPrinterActive())
        updateDirectMenuApplications();

    QTabWidget* tabs = window->detailedInfoTabView;
    if (tabs) {
        // The paper tab exists only while the printer reports trays. Removing a tab does not
        // delete its page, so the same widget is inserted again for the next printer that has
        // trays. The count and index tests keep it from being inserted twice.
        if (!info.paperInfo().isEmpty()) {
            if (tabs->count() == 1 && tabs->indexOf(window->mPaperTabItem) < 0)
                tabs->insertTab(1, window->mPaperTabItem, fetchLocalizedString(QStringLiteral("Paper")));
            window->mPaperScrollView->show();
            window->mPaperTableView->reloadData();
        } else if (tabs->count() > 1) {
            tabs->removeTab(1);
            window->mPaperScrollView->hide();
        }
    }
    window->mTonerTableView->reloadData();
}

void TMXAppController::setValueForTextFieldWithLabel(const QString& value, QLabel* field,
                                                     const QString& label)
{
    // An empty value is shown as the translated "not available" text. A label that is not empty is
    // separated from the value by one space, while an empty label adds nothing, so the value
    // stands alone.
    const QString shown = value.isEmpty() ? fetchLocalizedString(kNotAvailable) : value;
    field->setText((label.isEmpty() ? label : label + QLatin1Char(' ')) + shown);
}

// With true the details are hidden and the no-information picture takes their place; with false
// the details return and the picture goes. Either can be repeated without harm: the picture is
// built only when there is none, and removing a missing one does nothing.
void TMXAppController::setShouldResetViewIfPrinterInActive(bool reset)
{
    if (!m_window)
        return;
    TMXBasicWindow* window = m_window;
    for (QWidget* view : {static_cast<QWidget*>(window->detailedInfoTabView), window->detailInfoView,
                          static_cast<QWidget*>(window->mPrinterImageDisplayView),
                          static_cast<QWidget*>(window->mDetailStatusTextView)})
        view->setHidden(reset);
    QWidget* content = window->contentView();
    QPalette palette = content->palette();
    // Going back to the details restores the application's own window colour on the content and on
    // the companion strip, both of which the no-information look had changed.
    if (!reset) {
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        content->setPalette(palette);
        removeNoInformationView();
        window->mApplicationScrollView->setIconViewBackgroundColor(
            QApplication::palette().color(QPalette::Window));
        return;
    }
    window->guideButton->hide();
    window->mApplicationScrollView->disableAllDirectMenuAppButtons();
    // The guide button and the companions are dealt with above at every call, since they may have
    // been enabled in between; the picture and its colours are set up once.
    if (m_noInformationImageView)
        return;
    palette.setColor(QPalette::Window, PaletteColors::contentBackground());
    content->setPalette(palette);
    auto* imageView = new QLabel(content);
    imageView->setObjectName(QStringLiteral("noInformationImageView"));
    imageView->setAlignment(Qt::AlignCenter);
    // Placed before the picture is read, because the label's size decides how far the picture is
    // shrunk.
    LowerLeftFrame::setFrame(imageView, kNoInformationFrame);
    // Half a MiB drawn, shown only until a printer answers: it goes with the view, not into the shared cache.
    imageView->setPixmap(NamedImage::readPicture(NamedImage::pathForImageNamed(TMXShell::kNoInformationImage),
                                                 imageView->size(), NamedImage::Fit::ShrinkWithin));
    auto* text = new QLabel(fetchLocalizedString(QStringLiteral("No Information")), imageView);
    text->setObjectName(QStringLiteral("noInformationTextField"));
    text->setTextFormat(Qt::PlainText);
    text->setFont(TMXSystemFont::systemFontOfSize(kNoInformationPointSize));
    QPalette grey = text->palette();
    grey.setColor(QPalette::WindowText, PaletteColors::secondaryText());
    text->setPalette(grey);
    // The caption keeps its place and takes the height its font needs.
    QRectF frame = kNoInformationTextFrame;
    // The frame is 13 high by default; a font that needs 16 makes it 16.
    frame.setHeight(qMax(frame.height(), qreal(text->fontMetrics().height())));
    LowerLeftFrame::setFrame(text, frame);
    imageView->show();
    m_noInformationImageView = imageView;
    window->mApplicationScrollView->setIconViewBackgroundColor(PaletteColors::contentBackground());
}

void TMXAppController::removeNoInformationView()
{
    if (!m_noInformationImageView)
        return;
    m_noInformationImageView->hide();
    // The view is hidden and detached at once, while its deletion waits for the event loop.
    // Clearing the pointer lets the next reset build a new view without waiting for that.
    m_noInformationImageView->setParent(nullptr);
    m_noInformationImageView->deleteLater();
    m_noInformationImageView.clear();
}

void TMXAppController::showTroubleShootButton(bool show)
{
    if (m_window)
        m_window->guideButton->setVisible(show);
}

void TMXAppController::updateDirectMenuApplications()
{
    if (!m_window)
        return;
    // The buttons are disabled first and then updated for the selected printer, so none stays
    // enabled from the one before. The scan flag is the answer stored by checkIfScanIsPresent.
    m_window->mApplicationScrollView->disableAllDirectMenuAppButtons();
    m_window->mApplicationScrollView->upadateAppsScrollView(
        UserDefaults::standard().objectForKey(TMXShell::kIsScanPresentDefault).toBool());
}

// Called for each activation of the basic window, which therefore comes up with its first tab in
// front.
void TMXAppController::windowDidBecomeMain()
{
    if (m_window)
        m_window->detailedInfoTabView->setCurrentIndex(0);
}

// Makes this object serve the basic window's toner table. It is called when that window opens at
// launch, and again when the advanced window closes in its favour.
void TMXAppController::setTableDelegates()
{
    if (m_window)
        m_window->mTonerTableView->setDataSource(this);
}

QString TMXAppController::getTonerForRow(int row)
{
    switch (row) {
    case 0:
        return TMX::kBlack;
    case 1:
        return TMX::kCyan;
    case 2:
        return TMX::kMagenta;
    case 3:
        return TMX::kYellow;
    }
    return QStringLiteral("");
}

// Used when another printer was chosen. The bars are separate widgets lying over the table, so
// having no rows does not make them disappear.
void TMXAppController::hideAllCells()
{
    for (const auto& bar : m_tonerlevelViewArray)
        if (bar)
            bar->hide();
}

void TMXAppController::hideTableCellViews()
{
    const auto toners = tonerRows(dataModelPrinter());
    // Hides the bars whose row has no toner now. With two toners the bars of rows 2 and 3 go, and
    // so does the bar of a row whose toner has an empty ID. The others are left to the drawing of
    // their cells.
    for (int row = 0; row < m_tonerlevelViewArray.size(); ++row)
        if (m_tonerlevelViewArray.at(row) && (row >= toners.size() || toners.at(row)->sTonerID().isEmpty()))
            m_tonerlevelViewArray.at(row)->hide();
}

// Turns a paper level into the name of one of six pictures, 00 to 05, in steps of 20 percent.
QString TMXAppController::paperLevelImageName(int level, int capacity)
{
    int percentage = 0;
    // A tray that reports no capacity shows the empty picture.
    if (capacity > 0)
        percentage = int(double(level) * 100.0 / double(capacity));
    // The percentage was cut to a whole number, so 399 of 500 sheets is 79 and gives picture 04,
    // while 400 is 80 and gives 05. 250 of 500 gives 03, and 1 of 500 counts as 0 and gives the
    // empty picture 00.
    int picture = 0;
    if (percentage > 79)
        picture = 5;
    else if (percentage > 59)
        picture = 4;
    else if (percentage > 39)
        picture = 3;
    else if (percentage > 19)
        picture = 2;
    else if (percentage > 0)
        picture = 1;
    return QString(TMXShell::kPaperLevelImageFormat).arg(picture, 2, 10, QLatin1Char('0'));
}

// Fills the basic window's toolbar from a table. It clears the toolbar first, so a repeated call
// does not double the items.
void TMXAppController::setupToolbar()
{
    if (!m_window)
        return;
    QToolBar* toolbar = m_window->basicModetoolbar;
    toolbar->clear();
    toolbar->setObjectName(TMXShell::kBasicModeToolbar);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(kToolbarIconSide, kToolbarIconSide));
    // A widget that expands takes up the free width. Placed before the items, these push them to
    // the far end of the toolbar.
    const auto flexibleSpace = [toolbar] {
        auto* space = new QWidget(toolbar);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        toolbar->addWidget(space);
    };
    flexibleSpace();
    toolbar->addSeparator()->setVisible(false);
    flexibleSpace();
    struct Item
    {
        QLatin1String identifier;
        const char* label;
        const char* toolTip;
        const char* image;
        int tag;
    };
    static const Item kItems[] = {
        {TMXShell::kSwitchModeToolbarIdentifier, "Advanced Mode", "Switch to advanced mode", "icon_mode.png",
         TMXShell::kSwitchModeTag},
        {TMXShell::kRefreshToolbarIdentifier, "Refresh", "Refresh device information",
         "topmenu_icon_refresh.png", TMXShell::kRefreshTag},
        {TMXShell::kPreferencesToolbarIdentifier, "Preferences", "Click here for preference",
         "topmenu_icon_prefernce.png", TMXShell::kPreferencesTag},
        {TMXShell::kHelpToolbarIdentifier, "Help", "Click here for Help", "topmenu_icon_help.png",
         TMXShell::kHelpTag},
        {TMXShell::kAboutToolbarIdentifier, "About", "Click here for About", "topmenu_icon_about.png",
         TMXShell::kAboutTag},
    };
    for (const Item& entry : kItems) {
        QAction* action = toolbar->addAction(QIcon(NamedImage::imageNamed(QLatin1String(entry.image))),
                                             fetchLocalizedString(QLatin1String(entry.label)));
        action->setObjectName(entry.identifier);
        action->setToolTip(fetchLocalizedString(QLatin1String(entry.toolTip)));
        // The tag is what toolbarSelectionDidChange switches on; the object name lets
        // setAdvanceWindowController find the mode item later.
        action->setData(entry.tag);
        connect(action, &QAction::triggered, this, [this, action] { toolbarSelectionDidChange(action); });
        // Switching modes needs the advanced window.
        if (entry.tag == TMXShell::kSwitchModeTag)
            action->setEnabled(m_advanceWindow != nullptr);
        // Tab reaches every item.
        if (QWidget* button = toolbar->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
    FocusOrder::followLayout(m_window);
}

void TMXAppController::toolbarSelectionDidChange(QAction* item)
{
    switch (item->data().toInt()) {
    case TMXShell::kSwitchModeTag:
        // The closing window's fetch, taken in late, would replace what the advanced window reads.
        m_fetch.cancel();
        // Set before the advanced window loads, so that it is in place for the first selection
        // after the switch.
        setIsModeChanged(true);
        showAdvanceMode(item);
        break;
    case TMXShell::kRefreshTag:
        refresh();
        break;
    case TMXShell::kPreferencesTag:
        showPreferences(item);
        break;
    case TMXShell::kHelpTag:
        showHelpGuide(item);
        break;
    case TMXShell::kAboutTag:
        showAboutPanel(item);
        break;
    default:
        break;
    }
}

void TMXAppController::refresh()
{
    if (m_isTerminating || !m_window)
        return;
    // The last selection is restored in the callback, because the tags refer to the new list and
    // that is known only then.
    enumeratePrinters(m_window, this, [this] { resetLastSelectedPrinter(); });
}

// Selects the printer at the position selected before. If tag 4 was selected and 3 printers are
// left, the first one is taken instead, as it is when nothing had been selected.
void TMXAppController::resetLastSelectedPrinter()
{
    if (!m_window)
        return;
    const qsizetype count = TMXPrinterList::sharedPrinterList().printerList().size();
    if (count == 0)
        setShouldResetViewIfPrinterInActive(true);
    const int last = m_window->mVerticalScrollView->lastSelectedTag();
    m_window->mVerticalScrollView->selectItemWithTag(last >= 0 && last < count ? last : 0);
}

// Printer tables.

int TMXAppController::numberOfRowsInTableView(TMXTableView* table)
{
    if (table->tag() == TMXShell::kTonerTableTag) {
        // The first reload after a choice reports no rows and takes the flag down. The new
        // printer's toners may not have been read yet, and the rows of the one before must not
        // stay in view; the next reload shows the real rows.
        if (gIsSelectedPrinterChanged) {
            hideAllCells();
            TMXTonerTableCells::reloadRows(table, {}, tonerBarsOf(table));
            gIsSelectedPrinterChanged = false;
            return 0;
        }
        // Bars of rows that are gone are hidden before the rows are renewed. Then the table itself
        // is hidden if the printer has no toners.
        hideTableCellViews();
        const auto toners = tonerRows(dataModelPrinter());
        TMXTonerTableCells::reloadRows(table, toners, tonerBarsOf(table));
        table->setVisible(!toners.isEmpty());
        return int(toners.size());
    }
    if (table->tag() == TMXShell::kPaperTableTag)
        return int(paperRows(dataModelPrinter()).size());
    return 0;
}

// Supplies the text of one cell. Toner cells are left to TMXTonerTableCells. For paper, the
// column's identifier is a number that selects the value, and the level column yields nothing here
// because willDisplayCellForTableColumnRow draws it as a picture.
QVariant TMXAppController::objectValueForTableColumnRow(TMXTableView* table, const TMXTableColumn& column,
                                                        int row)
{
    const std::shared_ptr<TMXPrinter> printer = dataModelPrinter();
    if (table->tag() == TMXShell::kTonerTableTag)
        return TMXTonerTableCells::objectValue(tonerRows(printer), column.identifier(), row);
    if (table->tag() != TMXShell::kPaperTableTag)
        return {};
    const auto trays = paperRows(printer);
    // The printer may have changed since the table last counted its rows, so the row is checked
    // against the trays there are now.
    if (row < 0 || row >= trays.size())
        return {};
    const TMXPaperInfo& tray = *trays.at(row);
    const auto orNotAvailable = [this](const QString& text) {
        return text.isEmpty() ? fetchLocalizedString(kNotAvailable) : text;
    };
    switch (column.identifier().toInt()) {
    case TMXShell::kPaperInputColumn:
        return fetchLocalizedString(tray.input());
    case TMXShell::kPaperCapacityColumn:
        return QString::number(tray.capacity());
    case TMXShell::kPaperSizeColumn:
        return tray.paperSize() == kNotAvailable ? fetchLocalizedString(kNotAvailable) : tray.paperSize();
    case TMXShell::kPaperTypeColumn:
        return orNotAvailable(fetchLocalizedString(tray.paperType()));
    }
    return {};
}

void TMXAppController::willDisplayCellForTableColumnRow(TMXTableView* table, TMXTextFieldCell* cell,
                                                        const TMXTableColumn& column, int row)
{
    const std::shared_ptr<TMXPrinter> printer = dataModelPrinter();
    if (table->tag() == TMXShell::kPaperTableTag) {
        auto* levelCell = dynamic_cast<TMXImageAndTextCell*>(cell);
        const auto trays = paperRows(printer);
        // Only the level column is drawn here. Without a printer or its info there are no trays,
        // so a row that passes this test also proves that the printer used below exists.
        if (!levelCell || column.identifier().toInt() != TMXShell::kPaperLevelColumn || row >= trays.size())
            return;
        // Without a sensor the level is unknown, so the cell says "not available". The picture is
        // removed as well, because the cell may still hold one.
        if (!printer->printerInfo()->traySensorAvailable()) {
            levelCell->setStringValue(fetchLocalizedString(kNotAvailable));
            levelCell->setCellImage({});
            return;
        }
        const TMXPaperInfo& tray = *trays.at(row);
        levelCell->setStringValue(QStringLiteral(""));
        levelCell->setCellImage(
            NamedImage::imageNamed(paperLevelImageName(tray.paperLevel(), tray.capacity())));
        return;
    }
    if (table->tag() != TMXShell::kTonerTableTag)
        return;
    const QList<TMXTonerInformationView*> bars = tonerBarsOf(table);
    // A row without a bar, such as a fifth toner, is drawn with a null bar.
    TMXTonerInformationView* bar = row >= 0 && row < bars.size() ? bars.at(row) : nullptr;
    TMXTonerTableCells::willDisplayCell(cell, column.identifier(), tonerRows(printer), row, bar);
}

bool TMXAppController::shouldEditTableColumnRow(TMXTableView*, const TMXTableColumn&, int)
{
    return false;
}

bool TMXAppController::shouldSelectRow(TMXTableView*, int)
{
    return false;
}

// The application may end at once if the outside services have answered already or none are
// running. Otherwise they are asked to quit, and the caller has to wait and call terminate again
// when their answers are in.
TMXAppController::TerminateReply TMXAppController::applicationShouldTerminate()
{
    TMXDaemonManagerControl& daemonManager = TMXFeatureServices::instance().sharedDaemonManager();
    if (daemonManager.isQueryComplete() || !daemonManager.checkIfDaemonRunning())
        return TerminateReply::TerminateNow;
    daemonManager.queryDaemon(TMXDaemonManagerControl::kModeQuit);
    return TerminateReply::TerminateLater;
}

// May run several times for one quit. The first call asks about unsaved changes, hides the windows
// and asks the services. Calls made while their answers are still out return without effect. The
// call after the query is complete queues the exit, and later ones stop at m_isTerminating.
void TMXAppController::terminate()
{
    if (m_isTerminating)
        return;
    if (!m_isQuitting) {
        // A changed page shown in the advanced window is given up only when the user agrees.
        const QWidget* advanced = m_advanceWindow ? m_advanceWindow->mWindow() : nullptr;
        // Asked before anything is hidden or marked, so a refusal leaves the application running
        // as before and the next attempt asks again.
        if (advanced && advanced->isVisible() && !m_advanceWindow->mayLeaveShownPane())
            return;
        m_isQuitting = true;
        // Nothing is left to use while the outside services are asked, and a new start opens a window of its
        // own rather than handing its printer to this instance.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->hide();
        if (m_quitBegins)
            m_quitBegins();
    } else if (!TMXFeatureServices::instance().sharedDaemonManager().isQueryComplete()) {
        // The services are being asked already; their answers or the guard end the application.
        return;
    }
    // With TerminateLater the method ends here, with m_isQuitting set; a later call of terminate
    // goes on from this point.
    if (applicationShouldTerminate() != TerminateReply::TerminateNow)
        return;
    m_isTerminating = true;
    // One queued termination; requests after it (the quit guard, a late answer) are ignored above.
    MainThread::post(QPointer(this), [exit = m_exitHandler] { exit(); });
}

void TMXAppController::launchDirectMenuApp(int tag)
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    switch (tag) {
    case TMXShell::kPictoraTag:
        launchPictora(nullptr);
        break;
    case TMXShell::kKorvanePictoraTag:
        launchIfInstalled(TMXShell::kKorvanePictoraExecutable, {});
        break;
    case TMXShell::kWebServiceTag:
        if (printer && printer->printerInfo()) {
            // The address comes from the device: only a host name or an address makes a URL.
            const QUrl url = TMXDeviceURL::httpURL(printer->printerInfo()->primaryIPAddress());
            if (url.isValid())
                DesktopServices::instance().openUrl(url);
        }
        break;
    case TMXShell::kChromiraTag:
        launchChromira(printer);
        break;
    default:
        break;
    }
}

// Starts the companion for the selected printer and tells it by arguments how to reach the device:
// a USB printer by VID, PID and serial number, a network printer by its address. The model name is
// added in both cases.
void TMXAppController::launchPictora(QObject*)
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    if (!printer || !printer->printerInfo())
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    QStringList arguments{QStringLiteral("-MODE:KJIP")};
    if (isUSB(*printer))
        arguments << QStringLiteral("-PORT:USB") << QStringLiteral("-VID:%1").arg(info.VID())
                  << QStringLiteral("-PID:%1").arg(info.PID())
                  << QStringLiteral("-SERIAL:") + info.serialNumber();
    else
        arguments << QStringLiteral("-PORT:NW") << QStringLiteral("-IP:") + info.primaryIPAddress();
    arguments << QStringLiteral("-MODEL:") + info.modelName();
    launchIfInstalled(QString(TMXShell::kPictoraExecutableFormat).arg(TMXApplicationData::getVendorName()),
                      arguments);
}

void TMXAppController::launchChromira(const std::shared_ptr<TMXPrinter>& printer)
{
    if (printer)
        launchIfInstalled(TMXShell::kChromiraExecutable, {QStringLiteral("-p:") + printer->printerName()});
}

// Opens a web page, an application bundle, a desktop entry or a plain file. The result is false
// when the path does not exist or a desktop entry names no program that can be started. For a
// bundle, true says that it exists, not that its program was started.
bool TMXAppController::openApplicationAtPath(const QString& path)
{
    // Whether the browser then shows the page is not looked at.
    if (path.startsWith(QLatin1String("http"))) {
        DesktopServices::instance().openUrl(QUrl(path));
        return true;
    }
    QString found = path;
    // The path is tried as it stands first and then below the system root, so both kinds of stored
    // path work.
    if (!QFileInfo::exists(found))
        found = SystemRoot::resolve(path);
    const QFileInfo info(found);
    if (path.isEmpty() || !info.exists())
        return false;
    // An application bundle starts by its executable; anything else opens with its application.
    if (info.isDir() && found.endsWith(QLatin1String(".app"))) {
        const QString executable = Bundle(found).executablePath();
        if (isInstalled(executable))
            DesktopServices::instance().launchProgram(executable, {});
        return true;
    }
    // A desktop entry starts the program its Exec line names; opening the file would only show its text.
    if (info.isFile() && found.endsWith(QLatin1String(".desktop"))) {
        const QStringList command = DesktopEntryFile(found).execArguments();
        // A program given without a full path is looked up in the search path. One that is not
        // found gives an empty string, which isInstalled refuses. The remaining words of the
        // command become the arguments: "viewer -n" starts the viewer found there with "-n".
        const QString program = command.isEmpty() ? QString()
            : QFileInfo(command.first()).isAbsolute() ? command.first()
                                                      : QStandardPaths::findExecutable(command.first());
        if (!isInstalled(program))
            return false;
        DesktopServices::instance().launchProgram(program, command.mid(1));
        return true;
    }
    DesktopServices::instance().openFile(found);
    return true;
}

bool TMXAppController::isPictoraAppPresent() const
{
    const QString vendor = TMXApplicationData::getVendorName();
    // The companion is looked for with these two vendors only; for another one the answer is no
    // without a look at the disk.
    if (vendor != TMX::kVendorVorn && vendor != TMX::kVendorKorvane)
        return false;
    return QFileInfo(SystemRoot::resolve(QString(TMXShell::kPictoraBundleFormat).arg(vendor))).isDir();
}

void TMXAppController::updatePrinterStatus(TMXPrinter* printer)
{
    if (!printer || !printer->printerInfo())
        return;
    // The state is asked for over USB or over SNMP, depending on the connection, and written
    // straight into the given printer. A caller that works on a worker thread should therefore
    // pass a copy of its own.
    const int status = isUSB(*printer) ? TMXUSBStatus::getUSBPrinterStatus(*printer)
                                       : TMXSNMPDeviceInfo::getPrinterStatus(*printer);
    printer->printerInfo()->setPrinterStatus(status);
}

void TMXAppController::showStateInStrip(const std::shared_ptr<TMXPrinter>& printer)
{
    if (m_window)
        m_window->mVerticalScrollView->showStateOfPrinter(printer);
}

// Opens help for the selected printer, which has to be active. One vendor uses a page found
// through the help index, the other a guide file for the model in the current language. If the
// page or the file is missing, nothing opens.
void TMXAppController::guideButtonClicked(QObject*)
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer || !printer->printerInfo() || !printer->printerInfo()->isPrinterActive())
        return;
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor == TMX::kVendorKorvane) {
        const QString page = TMXHelpXmlParser::getHTMLHelpString();
        if (!page.isNull())
            openHelpString(page);
        return;
    }
    if (vendor != TMX::kVendorVorn)
        return;
    const QString manual = TMXModelInfo::getManualPath(printer->printerInfo()->modelName());
    if (manual.isEmpty())
        return;
    const TMXLanguageTranslator& translator = languageTranslator();
    const QString guide = QString(TMXShell::kVornGuideFormat)
                              .arg(manual, translator.getExpandedLauguage(), translator.getLauguageSetting());
    if (QFileInfo(guide).isFile())
        DesktopServices::instance().openFile(guide);
}

// Title for the guide button while the printer is not ready. A vendor other than the two known
// ones gets an empty title.
QString TMXAppController::getGuideButtonTitleForPrinterError() const
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor == TMX::kVendorKorvane)
        return fetchLocalizedString(QStringLiteral("Troubleshooting Guide"));
    if (vendor == TMX::kVendorVorn)
        return fetchLocalizedString(QStringLiteral("User's Guide"));
    return QStringLiteral("");
}

void TMXAppController::openHelpString(const QString& helpString)
{
    // Splits at the first "#": "guide.html#paper" opens guide.html at the anchor paper. Without a
    // "#" the string is taken as a plain file path.
    const qsizetype hash = helpString.indexOf(QLatin1Char('#'));
    if (hash < 0)
        DesktopServices::instance().openFile(helpString);
    else
        DesktopServices::instance().openFileAtAnchor(helpString.left(hash), helpString.mid(hash + 1));
}

void TMXAppController::showPreferences(QObject*)
{
    // The controller lives on the stack, so showWindow must not return before the preferences
    // window is done with it.
    TMXPreferenceWindowController preferences(getVisibleWindow());
    preferences.showWindow(nullptr);
}

void TMXAppController::showAboutPanel(QObject*)
{
    DesktopServices::instance().showAboutPanel(
        TMXApplicationData::getApplicationName(),
        Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString());
}

void TMXAppController::showHelpGuide(QObject*)
{
    const QString folder = TMXModelInfo::getApplicationPath();
    // The page in the chosen language is tried first and then the English one. If neither file
    // exists, an alert says so instead of opening nothing.
    QString page
        = folder + QString(TMXShell::kHelpStartPageFormat).arg(languageTranslator().getLauguageSetting());
    if (!QFileInfo(page).isFile())
        page = folder + QString(TMXShell::kHelpStartPageFormat).arg(QStringLiteral("EN"));
    if (!QFileInfo(page).isFile()) {
        runTMXAlertPanelWithMessage(QStringLiteral("Help guide is unavailable."));
        return;
    }
    DesktopServices::instance().openFile(page);
}

// Sets or clears the advanced window. The toolbar may have been built before the window was known,
// so the mode item's enabled state is brought up to date here; null disables it.
void TMXAppController::setAdvanceWindowController(TMXAdvanceWindowControl* controller)
{
    m_advanceWindow = controller;
    m_shellServices->setAdvanceWindow(controller);
    if (!m_window)
        return;
    for (QAction* action : m_window->basicModetoolbar->actions())
        if (action->objectName() == TMXShell::kSwitchModeToolbarIdentifier)
            action->setEnabled(m_advanceWindow != nullptr);
}

void TMXAppController::loadLoginWindow()
{
    if (const std::shared_ptr<TMXPrinter> printer = dataModelPrinter())
        loginPrompt().loadLoginWindow(*printer);
}

TMXLoginPrompt& TMXAppController::loginPrompt()
{
    // The prompt is created at its first use and then kept for the life of the controller.
    if (!m_login)
        m_login = std::make_unique<TMXLogin>();
    return *m_login;
}

void TMXAppController::orderFrontOrderSuppyWindow(QObject*)
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor == TMX::kVendorKorvane)
        showOrderSupplyWindow();
    else if (vendor == TMX::kVendorVorn)
        openOrderSupplyForVorn();
}

void TMXAppController::showOrderSupplyWindow()
{
    TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController().showWindow(nullptr);
}

// Starts the ordering program if its file is there and falls back on a web page if not. The
// program gets the kind of connection first, then the IDs or the address, and the model name last.
void TMXAppController::openOrderSupplyForVorn()
{
    const QString program = SystemRoot::resolve(
        QString(TMXShell::kOrdalisExecutableFormat).arg(TMXApplicationData::getVendorName()));
    if (QFileInfo(program).isFile()) {
        QStringList arguments{TMXShell::kOrdalisPortArgument};
        const std::shared_ptr<TMXPrinter> printer = dataModelPrinter();
        const TMXPrinterInfo* info = printer ? printer->printerInfo().get() : nullptr;
        if (!info) {
            // The program then chooses a printer from the queues itself.
            arguments << TMX::kConnectionNetwork << TMXShell::kOrdalisIPAddressArgument;
        } else if (printer->deviceConfig() && printer->deviceConfig()->isUSB()) {
            arguments << TMX::kConnectionUSB << TMXShell::kOrdalisVendorIDArgument
                      << QString::number(info->VID()) << TMXShell::kOrdalisProductIDArgument
                      << QString::number(info->PID()) << TMXShell::kOrdalisModelNameArgument
                      << info->modelName();
        } else {
            arguments << TMX::kConnectionNetwork << TMXShell::kOrdalisIPAddressArgument
                      << info->primaryIPAddress() << TMXShell::kOrdalisModelNameArgument
                      << info->modelName();
        }
        // Not waited for; a start that fails is not reported.
        DesktopServices::instance().launchProgram(program, arguments);
        return;
    }
    const QString address = getURLStringForVorn();
    if (!address.isNull())
        TMXTonerOrderLink::open(address);
}

// Chooses the ordering page. If the device's own status document names the matching OEM, its link
// is used. Otherwise, and also without a printer, the page is put together from the host in the
// Info.plist, or from the built-in host when that is empty.
QString TMXAppController::getURLStringForVorn() const
{
    const std::shared_ptr<TMXPrinter> printer = dataModelPrinter();
    const QByteArray document = printer && printer->printerInfo() ? printer->printerInfo()->gxXMLData()
                                                                  : QByteArray();
    TMXXmlParser parser;
    parser.setXMLData(document);
    const std::optional<TMXXmlAttributes> order
        = parser.getDictionaryForPath(TMX::kStatusTonerOrderPath);
    if (order && order->value(TMXShell::kOEMAttribute) == TMXShell::kOEMVorn) {
        const QString link = TMXTonerOrderLink::tonerOrderText(document);
        return link.isNull() ? QStringLiteral(" ") : link;
    }
    QString host
        = Bundle::main().objectForInfoDictionaryKey(TMXShell::kVornSuppliesHostInfoKey).toString();
    if (host.isEmpty())
        host = TMXShell::kDefaultVornSuppliesHost;
    return QStringLiteral("https://") + host + TMXShell::kVornSuppliesPage;
}

// Turns stored dictionaries into application objects, in the same order;
// getDataToSaveForApplicationManagement does the reverse. A missing field becomes a null string.
TMXAppInfoArray TMXAppController::getObjectArrayFromPreferences(const QVariantList& entries)
{
    TMXAppInfoArray applications;
    for (const QVariant& entry : entries) {
        const QVariantMap fields = entry.toMap();
        auto application = std::make_shared<TMXUserDirectMenuAppInfo>();
        application->setFilePath(fields.value(TMXShell::kAppPathKey).toString());
        application->setApplicationName(fields.value(TMXShell::kAppNameKey).toString());
        const QString icon = fields.value(TMXShell::kAppIconPathKey).toString();
        // An icon path stored as an empty string is replaced by the default icon. A path that was
        // never stored is null, and stays null.
        application->setIconImagePath(icon.isEmpty() && !icon.isNull() ? QString(TMXShell::kDefaultAppIcon)
                                                                       : icon);
        applications.append(application);
    }
    return applications;
}

QVariantList TMXAppController::getDataToSaveForApplicationManagement(const TMXAppInfoArray& applications)
{
    QVariantList entries;
    for (const auto& application : applications)
        entries.append(QVariantMap{{TMXShell::kAppPathKey, application->mFilePath()},
                                   {TMXShell::kAppIconPathKey, application->mIconImagePath()},
                                   {TMXShell::kAppNameKey, application->mApplicationName()}});
    return entries;
}

// Entries are compared by their exact name; the path and the icon play no part.
bool TMXAppController::containsApplicationWithName(const QString& name, const TMXAppInfoArray& applications)
{
    return std::any_of(applications.cbegin(), applications.cend(),
                       [&name](const auto& application) { return application->mApplicationName() == name; });
}

// Takes an outdated application entry out of the two stored arrays, the box and the list. With
// nothing stored yet it writes nothing, so validateDefaultApplication still finds a first launch.
void TMXAppController::removeOldVornPrinter()
{
    QVariantMap management = getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey).toMap();
    if (management.isEmpty())
        return;
    // Works on a copy and removes the first entry that has the old name. An array without it comes
    // back unchanged.
    const auto withoutOldEntry = [](QVariantList entries) {
        const auto old = std::find_if(entries.begin(), entries.end(), [](const QVariant& entry) {
            return entry.toMap().value(TMXShell::kAppNameKey).toString() == TMXShell::kOldVornPrinterName;
        });
        if (old != entries.end())
            entries.erase(old);
        return entries;
    };
    // An array that was never stored reads as an empty list here and is not written below. It
    // stays absent, which validateDefaultApplication needs to tell a first launch from a box
    // already set up.
    const QVariantList box
        = withoutOldEntry(management.value(TMXShell::kApplicationBoxPreferenceKey).toList());
    const QVariantList list
        = withoutOldEntry(management.value(TMXShell::kApplicationListPreferenceKey).toList());
    // An array left empty is not stored: the dictionary keeps the one it had.
    if (!box.isEmpty())
        management.insert(TMXShell::kApplicationBoxPreferenceKey, box);
    if (!list.isEmpty())
        management.insert(TMXShell::kApplicationListPreferenceKey, list);
    saveToPreferences(management, TMXShell::kApplicationManagementKey);
}

// Makes sure the default applications are present without disturbing the user's own. If there is
// no stored box it creates one; otherwise it adds just the entries that are missing. Nothing is
// written unless something changed.
void TMXAppController::validateDefaultApplication()
{
    QVariantMap management = getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey).toMap();
    const QVariant storedBox = management.value(TMXShell::kApplicationBoxPreferenceKey);
    const bool orderSupplies = TMXApplicationData::shouldIncludeOrderSupplies();
    const bool printerApplication = TMXApplicationData::shouldIncludePrinterApplication();
    TMXAppInfoArray box;
    bool changed = false;
    // The type is tested instead of the length, so a stored box that is empty still counts as set
    // up and takes the branch that adds what is missing.
    if (storedBox.typeId() == QMetaType::QVariantList) {
        box = getObjectArrayFromPreferences(storedBox.toList());
        if (orderSupplies && !containsApplicationWithName(TMX::kOrderSuppliesName, box)) {
            box.prepend(TMXApplicationData::getOrderSuppliesApp());
            changed = true;
        }
    } else {
        if (orderSupplies)
            box.append(TMXApplicationData::getOrderSuppliesApp());
        if (printerApplication)
            box.append(TMXApplicationData::getVendorPrinterApp());
        changed = true;
    }

    const QString vendorEntryName = TMXApplicationData::getPrinterApplicationName();
    const QVariant storedList = management.value(TMXShell::kApplicationListPreferenceKey);
    // The printer application may have been moved from the box to the list. It is added only when
    // it is in neither, so it does not return as a duplicate at the next launch.
    const bool inList = storedList.typeId() == QMetaType::QVariantList
        && containsApplicationWithName(vendorEntryName, getObjectArrayFromPreferences(storedList.toList()));
    if (printerApplication && !inList && !containsApplicationWithName(vendorEntryName, box)) {
        // Put in front, and so also before an order entry added above: a stored box without either
        // entry ends up with the printer application first and the order entry second.
        box.prepend(TMXApplicationData::getVendorPrinterApp());
        changed = true;
    }

    if (!changed)
        return;
    management.insert(TMXShell::kApplicationBoxPreferenceKey, getDataToSaveForApplicationManagement(box));
    saveToPreferences(management, TMXShell::kApplicationManagementKey);
}

void TMXAppController::saveDefaultProfileToPreferences()
{
    // The scan pane keeps its profiles per printer in a dictionary; the first launch writes an array.
    // Either with entries holds the user's profiles, which a launch must never replace.
    const QVariant stored = getValueFromPreferencesforKey(TMXShell::kProfileDetailsKey);
    // Just a dictionary or an array with entries in it stops the method. An empty one, or a value
    // of another type, is replaced by the default profile.
    if ((stored.typeId() == QMetaType::QVariantMap && !stored.toMap().isEmpty())
        || (stored.typeId() == QMetaType::QVariantList && !stored.toList().isEmpty()))
        return;
    QVariantMap profile = TMXFeatureServices::instance().defaultScanSettings();
    // Without shipped defaults there is no profile to store; the next launch tries again.
    if (profile.isEmpty())
        return;
    // The shipped defaults cannot know the user's folders, so the destination is set to the
    // documents folder here. The profile is stored as an array with one element.
    profile.insert(TMXShell::kSaveToKey, QFileInfo(UserFolders::documents()).filePath());
    saveToPreferences(QVariantList{profile}, TMXShell::kProfileDetailsKey);
}

// Writes the first list of companion applications. An existing file, wherever TMXUserResources
// finds it, is left as it is, so this takes effect only while there is none.
void TMXAppController::loadInitailApplications()
{
    if (!TMXUserResources::pathForReading(TMXShell::kDirectApplicationFile).isNull())
        return;
    // A failed write leaves the file missing; the companion strip then uses what it has.
    if (!TMXUserResources::makeWritableFolder())
        return;
    PropertyList::writeFile(
        TMXUserResources::writablePath(TMXShell::kDirectApplicationFile),
        QVariantMap{
            {TMXShell::kPictoraName,
             directApplicationEntry(TMXShell::kPictoraName, TMXShell::kPictoraImage)},
            {TMXShell::kMeridoxWebServiceName,
             directApplicationEntry(TMXShell::kMeridoxWebServiceName, TMXShell::kMeridoxWebServiceImage)}});
}
