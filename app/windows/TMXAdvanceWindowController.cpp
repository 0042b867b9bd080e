/*
 * Builds the advanced-mode window once, then swaps panes through a single scroll area. The
 * constructor builds the widgets, registers the controller and wakes it; loadAdvanceWindow later
 * connects the reply router and brings the window up. A pane goes in through displayView and comes
 * out through takeWidget and keepPane, which parks it hidden on a shelf. Size, scroller policy and
 * resizing follow from the widget the scroll area holds, while the separately stored last visible
 * view decides about unsaved changes and logins. The all-printers overview lies beside the scroll
 * area, not in it, so the area is empty while the overview shows.
 */
#include "app/windows/TMXAdvanceWindowController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXJobAccountingPane.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/DirectMenuView.h"
#include "app/windows/TMXAlertSettingsView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXAppLauncherController.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXIconScrollerView.h"
#include "app/windows/TMXNoInformationView.h"
#include "app/windows/TMXTreeViewController.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/ContentScrollArea.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/PaletteColors.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace {

// Not an owner: the constructor sets it and the destructor clears it if it still points to the
// same controller.
TMXAdvanceWindowController* gSharedController = nullptr;

// The content of the window, in points: the list on the left, the panes on the right, the companion buttons
// and the user's applications along the bottom. The pane area holds the panes of fixed bounds and, beside
// them, a vertical scroller for when the window is made lower.
constexpr int kContentWidth = TMXAdvanceWindowController::kPaneAreaX + 952;
// With the pane area's offset of 90 this gives 730, and the width above gives 242 + 952 = 1194.
// The toolbar's height is not in it; awakeFromNib adds that.
constexpr int kContentHeight = TMXAdvanceWindowController::kPaneAreaY + 640;
constexpr int kDirectMenuHeight = 40;
// The rest of the bottom bar below the companion buttons: 90 - 40 = 50.
constexpr int kIconStripHeight = TMXAdvanceWindowController::kPaneAreaY - kDirectMenuHeight;

} // namespace

// The window has no parent, so the destructor deletes it. The other widgets made here start as its
// descendants and go with it.
TMXAdvanceWindowController::TMXAdvanceWindowController()
    : m_window(new QMainWindow), m_contentView(new QWidget(m_window)),
      m_paneShelf(new QWidget(m_contentView)), m_baseDisplayView(new QScrollArea(m_contentView)),
      m_bottomBar(new QWidget(m_contentView))
{
    // Registered before anything is built, so that a call to sharedAdvanceWindowController during
    // the build finds this object instead of constructing a second one.
    gSharedController = this;
    buildWindow();
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        controller->setAdvanceWindowController(this);
    // Comes last because it uses the list controller, the icon strip and the panes that
    // buildWindow made.
    awakeFromNib();
}

TMXAdvanceWindowController::~TMXAdvanceWindowController()
{
    // The observers registered in awakeFromNib capture this, so they must be gone before the
    // members they use.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Replies have nowhere to go once the panes are gone.
    if (m_replyRouter)
        m_replyRouter->stopObservingReplyChannels();
    // Clears the registration only if it is still this controller's; another one registered since
    // then stays.
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        if (controller->advanceWindowController() == this)
            controller->setAdvanceWindowController(nullptr);
    // From here on a resize of the content must not reach layoutContent, which uses the list
    // controller that is about to be reset.
    m_contentView->removeEventFilter(this);
    // The list controller's views live in the window: it goes first.
    m_treeViewController.reset();
    m_appLauncherController.reset();
    // Takes the shown pane and those waiting on the shelf with it, since keepPane leaves each of
    // them parented inside the window.
    delete m_window;
    if (gSharedController == this)
        gSharedController = nullptr;
}

TMXAdvanceWindowController* TMXAdvanceWindowController::sharedAdvanceWindowController()
{
    // The result of new is not stored here because the constructor itself sets gSharedController.
    if (!gSharedController)
        new TMXAdvanceWindowController;
    return gSharedController;
}

TMXAdvanceWindowController* TMXAdvanceWindowController::existingAdvanceWindowController()
{
    return gSharedController;
}

QWidget* TMXAdvanceWindowController::mWindow()
{
    return m_window;
}

void TMXAdvanceWindowController::buildWindow()
{
    m_window->setObjectName(QStringLiteral("mWindow"));
    m_window->setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // Below its minimum the content scrolls rather than being cut off; above it the panes grow.
    m_contentView->setMinimumSize(kPaneAreaX + kPaneAreaMinimumWidth, kPaneAreaY + kPaneAreaMinimumHeight);
    m_window->setCentralWidget(new ContentScrollArea(m_contentView));
    m_window->resize(kContentWidth, kContentHeight);

    m_paneShelf->setObjectName(QStringLiteral("paneShelf"));
    m_paneShelf->hide();
    m_baseDisplayView->setObjectName(QStringLiteral("baseDisplayView"));
    // The scroll area must not size the pane itself: displayView and windowDidResize do so from
    // getBaseDisplayViewFrame, which may be larger than the visible area.
    m_baseDisplayView->setWidgetResizable(false);
    m_baseDisplayView->setFrameShape(QFrame::NoFrame);
    m_baseDisplayView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes to the pane's controls, and the area scrolls to the one that takes it.
    m_baseDisplayView->setFocusPolicy(Qt::NoFocus);

    auto* listParent = new QWidget(m_contentView);
    listParent->setObjectName(QStringLiteral("listArea"));
    // A sibling of the pane scroll area with the same geometry. It covers the area when shown, so
    // it has to be hidden whenever a pane is to be seen.
    m_allPrintersView = new QWidget(m_contentView);
    m_allPrintersView->setObjectName(QStringLiteral("mTMXAllPrintersView"));
    m_allPrintersView->hide();
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));

    m_noInformation = new QLabel(QStringLiteral("No Information"), m_paneShelf);
    m_noInformation->setObjectName(QStringLiteral("noInformation"));

    m_detailInfoView = new TMXDetailInfoView(m_paneShelf);
    m_detailInfoView->setObjectName(QStringLiteral("mTMXDetailInfoView"));
    TMXFeatureServices& features = TMXFeatureServices::instance();
    m_deviceSettingsView = features.createDeviceSettingsView(m_paneShelf);
    m_deviceSettingsView->setObjectName(QStringLiteral("mTMXDeviceSettingsView"));
    m_scanSettingsView = features.createPCScanSettingsView(m_paneShelf);
    m_scanSettingsView->setObjectName(QStringLiteral("mTMXPCScanSettingsView"));
    m_faxSettingsView = features.createPCFaxSettingsView(m_paneShelf);
    m_faxSettingsView->setObjectName(QStringLiteral("mTMXPCFaxSettingsView"));
    m_screenPrintView = features.createScreenPrintView(m_paneShelf);
    m_screenPrintView->setObjectName(QStringLiteral("screenPrintView"));
    m_alertSettingsView = new TMXAlertSettingsView(m_paneShelf);
    m_alertSettingsView->setObjectName(QStringLiteral("mTMXAlertSettingsView"));

    m_iconScrollView = new TMXIconScrollerView(QSizeF(kContentWidth, kIconStripHeight), m_bottomBar);
    m_iconScrollView->setObjectName(QStringLiteral("mIconScrollView"));
    m_appLauncherController = std::make_unique<TMXAppLauncherController>(m_iconScrollView);

    // Takes the list area, the overview and the bottom bar, so these must exist by now. The layout
    // at the end of this method in turn needs this controller's views.
    m_treeViewController
        = std::make_unique<TMXTreeViewController>(this, listParent, m_allPrintersView, m_bottomBar);
    // A switched-off printer's pane says why it shows nothing of it.
    m_treeViewController->inactivePrinterImageView()->setCaption(m_noInformation);
    // The window has no menu to carry the quit, whose keys it takes as the basic window's menu does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), m_window), &QShortcut::activated, this, [] {
        if (TMXAppController* controller = TMXAppController::sharedAppController())
            controller->terminate();
    });
    // The content's own resize comes after the window has laid it out.
    m_contentView->installEventFilter(this);
    // Closing the window asks about a changed pane first.
    m_window->installEventFilter(this);
    // Last, because it dereferences the list controller and the icon strip. From now on the event
    // filter repeats it at each resize of the content.
    layoutContent();
}

// Divides the content into list, pane area and bottom bar. At 1194 by 730, the list gets 242 by
// 640, the pane area 952 by 640 starting at x 242, and the bottom bar the lowest 90, split into 40
// for the companion buttons and 50 for the applications.
void TMXAdvanceWindowController::layoutContent()
{
    const int width = m_contentView->width();
    const int height = m_contentView->height();
    // Held at zero so that content lower than the bottom bar does not give a negative height; the
    // pane width below is held the same way.
    const int paneHeight = std::max(0, height - kPaneAreaY);
    // The list area has no member of its own and is found by the object name given in buildWindow,
    // so the two names must stay equal.
    if (QWidget* listArea
        = m_contentView->findChild<QWidget*>(QStringLiteral("listArea"), Qt::FindDirectChildrenOnly)) {
        listArea->setGeometry(0, 0, kPaneAreaX, paneHeight);
        m_treeViewController->mTreeViewContainer()->setGeometry(0, 0, kPaneAreaX, paneHeight);
    }
    const QRect paneArea(kPaneAreaX, 0, std::max(0, width - kPaneAreaX), paneHeight);
    m_baseDisplayView->setGeometry(paneArea);
    m_allPrintersView->setGeometry(paneArea);
    m_bottomBar->setGeometry(0, paneHeight, width, kPaneAreaY);
    // The buttons and the strip are placed in the bottom bar's coordinates, hence y 0 and 40 and
    // not an offset from the content's top.
    m_treeViewController->mDirectMenuView()->setGeometry(0, 0, width, kDirectMenuHeight);
    // The application strip spans the window; windowDidResize then lays its pages out for that width.
    m_iconScrollView->setGeometry(0, kDirectMenuHeight, width, kIconStripHeight);
}

// The window.

void TMXAdvanceWindowController::awakeFromNib()
{
    m_window->setWindowTitle(TMXApplicationData::getApplicationName());
    initializeLocalization();
    // Must precede the resize below, which reads the toolbar's size hint; until then the toolbar
    // pointer is null.
    setupToolbar();
    // The content's height is below the toolbar.
    m_window->resize(kContentWidth, kContentHeight + m_mainWindowToolbar->sizeHint().height());
    m_baseDisplayView->setBackgroundRole(QPalette::Base);
    // The colour is set on a copy of the viewport's palette and put back, so the other colour
    // roles stay as they were. The viewport paints it because auto-fill is switched on.
    QPalette content = m_baseDisplayView->viewport()->palette();
    content.setColor(QPalette::Window, PaletteColors::contentBackground());
    m_baseDisplayView->viewport()->setPalette(content);
    m_baseDisplayView->viewport()->setAutoFillBackground(true);
    m_treeViewController->initializeTreeView();
    m_treeViewController->mDirectMenuView()->awakeFromNib();
    // Its companion buttons show whole, whatever their titles in the user's language.
    m_contentView->setMinimumWidth(
        std::max(m_contentView->minimumWidth(), m_treeViewController->mDirectMenuView()->minimumWidth()));
    m_iconScrollView->awakeFromNib();
    // Puts the first pane into the scroll area, after the list controller that supplies the
    // inactive and no-information panes has been initialized.
    checkForPrinterInactive();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    using PrinterChoice = Notification<TMXTreeViewController>;
    // Both handlers capture this and are registered under it, which lets the destructor remove
    // them with one call.
    center.addObserver(this, TMXShell::TMXLoadAllPrintersViewNotification, nullptr,
        [this](const PrinterChoice& notification) { loadAllPrintersView(notification); });
    center.addObserver(this, TMXShell::TMXLoadHomeViewNotification, nullptr,
        [this](const PrinterChoice& notification) { loadhomeView(notification); });
    // The window is centred and shown when the application brings it up (showWindow), not while it loads.
    UserDefaults::standard().setObject(TMXShell::kViewTypeList, TMXShell::kViewTypeDefault);
}

void TMXAdvanceWindowController::initializeLocalization()
{
    NSObjectLocalizationExtension::localizedStrings(m_noInformation);
}

void TMXAdvanceWindowController::checkForPrinterInactive()
{
    // Home is set up in either case, so the toolbar item and the last visible view are right even
    // if the no-information pane then takes over.
    addHomeView();
    const TMXPrinterArray printers = TMXPrinterList::sharedPrinterList().printerList();
    // Looks at the first printer of the list, while addHomeView looks at the selected one. An
    // empty list or a first printer without info counts as not active.
    const bool firstActive = !printers.isEmpty() && printers.first()->printerInfo()
        && printers.first()->printerInfo()->isPrinterActive();
    if (!firstActive)
        m_treeViewController->loadNoInformationView(nullptr);
}

// Expects a finished constructor and may run again each time the window is brought up. The router
// learns its panes and its way Home before it starts observing, so that a reply finds both in
// place.
void TMXAdvanceWindowController::loadAdvanceWindow()
{
    // The list controller hears the outside services from now on.
    TMXServiceReplyRouter& router = TMXShellServices::instance().serviceReplyRouter();
    router.setPanes(m_scanSettingsView, m_faxSettingsView, m_screenPrintView);
    // Selects the Home item and then runs the toolbar's own choice of pane for it. The function
    // captures this, so the router must not use it after this controller is gone.
    router.setShowHomePane([this] {
        setSelectedItemIdentifier(TMXShell::kHomeItemIdentifier);
        toolbarSelectionDidChange(selectedToolbarItem());
    });
    router.observeReplyChannels();
    // Kept for the destructor, which stops the observing. The pointer turns null by itself if the
    // router is destroyed first.
    m_replyRouter = &router;
    showWindow();
    addHomeView();
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        m_detailInfoView->mTonerTableView()->setDataSource(controller);
    m_treeViewController->resetTableView();
}

void TMXAdvanceWindowController::showWindow()
{
    // Centred only when it comes up from hidden, so a visible window stays where the user has
    // moved it.
    if (!m_window->isVisible())
        if (const QScreen* screen = m_window->screen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The route to Home that asks first: if the user stays with a changed pane, nothing is switched.
// addHomeView itself does not ask.
void TMXAdvanceWindowController::loadhomeView(const Notification<TMXTreeViewController>&)
{
    if (!mayLeaveShownPane())
        return;
    if (QWidget* preview = m_faxSettingsView->fileNameTextView())
        preview->hide();
    addHomeView();
}

void TMXAdvanceWindowController::addHomeView()
{
    // Empties the area and hides the overview first, so displayView below inserts its pane afresh.
    removeShownPane();
    // A switched-off printer's Home is its no-information pane, also while its choice is being read.
    const auto printer = TMXDataModel::sharedDataModel().selectedPrinter();
    // Without a selected printer, or while its info is missing, the detail pane shows; the
    // inactive pane needs info that says the printer is off.
    if (printer && printer->printerInfo() && !printer->printerInfo()->isPrinterActive())
        displayView(m_treeViewController->inactivePrinterImageView());
    else
        displayView(m_detailInfoView);
    setSelectedItemIdentifier(TMXShell::kHomeItemIdentifier);
    // The detail pane is recorded even when the inactive pane is the one displayed. Neither holds
    // unsaved changes, so mayLeaveShownPane lets the user go on from both.
    setLastVisibleView(m_detailInfoView);
}

// Leaves the scroll area without a widget, so windowDidResize and windowDidEndResize find no pane
// to lay out while the overview shows. layoutContent keeps the overview at the size of the pane
// area.
void TMXAdvanceWindowController::loadAllPrintersView(const Notification<TMXTreeViewController>&)
{
    removeShownPane();
    m_allPrintersView->setGeometry(m_baseDisplayView->geometry());
    m_allPrintersView->show();
    m_allPrintersView->raise();
    setLastVisibleView(m_allPrintersView);
    m_treeViewController->mAllPrintersTable()->reloadData();
    // The overview has no toolbar item of its own here and shows under Home. Code that needs to
    // know what is displayed must therefore look at the widget, not at the selected item.
    setSelectedItemIdentifier(TMXShell::kHomeItemIdentifier);
}

void TMXAdvanceWindowController::refreshAllViews()
{
    m_treeViewController->reloadTableDatasource();
}

void TMXAdvanceWindowController::selectPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    m_treeViewController->choosePrinter(printer);
}

void TMXAdvanceWindowController::updateWithCurrentScanSettings(const QVariantMap& settings)
{
    m_scanSettingsView->updateWithCurrentSettings(settings);
}

void TMXAdvanceWindowController::upDateDeviceSettingView()
{
    m_deviceSettingsView->updatePage();
}

void TMXAdvanceWindowController::validateAllToolbarItems()
{
    for (QAction* item : m_mainWindowToolbar->actions())
        item->setEnabled(validateToolbarItem(item));
}

void TMXAdvanceWindowController::removeShownPane()
{
    if (m_allPrintersView->isVisible())
        m_allPrintersView->hide();
    // takeWidget hands the pane back without destroying it and leaves the area empty; it gives
    // null when there was none.
    if (QWidget* shown = m_baseDisplayView->takeWidget())
        keepPane(shown);
}

void TMXAdvanceWindowController::addTMXNotSupportedView(bool skip, const std::shared_ptr<TMXPrinter>& printer,
    const QString& buttonImageName, const QString& buttonMessage, const QString& messageToUser,
    const QString& programLinkMessage, QWidget* parentView)
{
    // Does nothing while there is no list controller, as during the build or after the destructor
    // has reset it.
    if (m_treeViewController)
        m_treeViewController->addTMXNotSupportedView(
            skip, printer, buttonImageName, buttonMessage, messageToUser, programLinkMessage, parentView);
}

// A view that is neither the overview nor the pane in the scroll area is left alone. The last
// visible view is not changed.
void TMXAdvanceWindowController::removeFromWindow(QWidget* view)
{
    if (!view)
        return;
    if (view == m_allPrintersView) {
        m_allPrintersView->hide();
    } else if (m_baseDisplayView->widget() == view) {
        keepPane(m_baseDisplayView->takeWidget());
    }
}

void TMXAdvanceWindowController::keepPane(QWidget* pane)
{
    // A pane out of the window is kept for its next turn, never destroyed.
    pane->hide();
    // The shelf becomes the owner, as a widget taken from a scroll area belongs to the caller.
    // Without a parent the pane would outlive the window.
    pane->setParent(m_paneShelf);
}

void TMXAdvanceWindowController::scrollToTop()
{
    m_baseDisplayView->verticalScrollBar()->setValue(0);
    m_baseDisplayView->horizontalScrollBar()->setValue(0);
}

// Displays a pane, or lays it out again if it is already shown. Null is ignored. The last visible
// view is not recorded here, so a caller that switches panes sets it itself.
void TMXAdvanceWindowController::displayView(QWidget* view)
{
    if (!view)
        return;
    if (m_baseDisplayView->widget() != view) {
        // The old pane must be taken out first: setWidget deletes the widget the area still holds,
        // and the panes are reused.
        if (QWidget* shown = m_baseDisplayView->takeWidget())
            keepPane(shown);
        m_allPrintersView->hide();
        m_baseDisplayView->setWidget(view);
    }
    // Only now, since getBaseDisplayViewFrame judges by the widget in the area. Asked before
    // setWidget, it would give the size for the previous pane.
    const QRect frame = getBaseDisplayViewFrame();
    view->resize(frame.size());
    view->show();
    checkVerticalScroller(view);
    view->update();
    scrollToTop();
    // Repeated at each display because the swap changes which controls are in the window.
    FocusOrder::followLayout(m_window);
}

// Gives the size for the pane now in the area. A fixed pane in an area of 952 by 640 gets just
// that. At 952 by 500 with a scroller 15 wide, the width becomes 937 and the height 622, so it
// scrolls vertically. At 800 by 640 the width is raised to 934 and it scrolls sideways. Other
// panes get the area's own size.
QRect TMXAdvanceWindowController::getBaseDisplayViewFrame() const
{
    // The content area of the pane scroll view, without the scrollers it may show.
    QRect frame(QPoint(0, 0), m_baseDisplayView->maximumViewportSize());
    if (isViewBoundsFixed()) {
        // A pane taller than the area scrolls: its scroller takes its width from the pane's.
        if (frame.height() < kFixedPaneMinimumHeight)
            frame.setWidth(
                frame.width() - m_baseDisplayView->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        frame.setWidth(std::max(frame.width(), kFixedPaneMinimumWidth));
        frame.setHeight(std::max(frame.height(), kFixedPaneMinimumHeight));
    }
    return frame;
}

bool TMXAdvanceWindowController::isViewBoundsFixed() const
{
    const QWidget* shown = m_baseDisplayView->widget();
    if (!shown)
        return false;
    if (shown == m_detailInfoView || shown == m_scanSettingsView || shown == m_faxSettingsView)
        return true;
    // The job-accounting pane is made on first choice, so the pointer may still be null.
    return m_jobAccountViewController && shown == m_jobAccountViewController->jobAccountingView();
}

// Expects the view that is in the area. The policy belongs to the shared scroll area, so it has to
// be set again with each pane or the previous pane's would remain.
void TMXAdvanceWindowController::checkVerticalScroller(QWidget* view)
{
    m_baseDisplayView->verticalScrollBar()->setValue(0);
    // The settings page scrolls its own views; any other pane that the area cannot hold scrolls in it, the
    // detail pane too (it never shrinks below its fixed size, so without a scroller it would be cut off).
    m_baseDisplayView->setVerticalScrollBarPolicy(
        view == m_deviceSettingsView ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

bool TMXAdvanceWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The question is skipped when the window closes for the basic mode. The flag is tested before
    // mayLeaveShownPane, which may show an alert.
    if (event->type() == QEvent::Close && watched == m_window && !m_isClosingForBasicMode
        && !mayLeaveShownPane()) {
        // Ignoring the event keeps the window open, and returning true keeps the window from
        // handling it after all.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Resize && watched == m_contentView) {
        // The areas are set first because windowDidResize sizes the pane from the scroll area's
        // new geometry.
        layoutContent();
        windowDidResize();
    }
    return QObject::eventFilter(watched, event);
}

void TMXAdvanceWindowController::windowDidResize()
{
    // Done before the check for a pane, so the application strip is laid out again even while the
    // overview shows and the scroll area is empty.
    if (TMXAppLauncherController* launcher = TMXAppLauncherController::sharedController())
        if (TMXIconScrollerView* strip = launcher->mIconScrollView())
            strip->viewDidEndLiveResize();
    QWidget* shown = m_baseDisplayView->widget();
    if (!shown)
        return;
    shown->resize(getBaseDisplayViewFrame().size());
    if (shown == m_deviceSettingsView) {
        m_deviceSettingsView->viewDidEndLiveResize();
        if (QScrollArea* controls = m_deviceSettingsView->controlsView())
            if (controls->widget())
                controls->widget()->update();
        // The settings page scrolls its own views, so the outer area is neither sent to the top
        // nor given a new policy here.
        return;
    }
    scrollToTop();
    checkVerticalScroller(shown);
}

// Finds the pane that belongs to the selected toolbar item and displays it again if it is the one
// in the area. With the overview up, the item is Home but the area is empty, so the detail pane is
// not brought in. Device settings has no entry here, so for it only the scroll position is reset.
void TMXAdvanceWindowController::windowDidEndResize()
{
    const QString item = getSelectedToolBarItemIdentifier();
    QWidget* pane = item == TMXShell::kHomeItemIdentifier ? static_cast<QWidget*>(m_detailInfoView)
        : item == TMXShell::kPCScanSettingsItemIdentifier ? static_cast<QWidget*>(m_scanSettingsView)
        : item == TMXShell::kPCFaxSettingsItemIdentifier  ? static_cast<QWidget*>(m_faxSettingsView)
        : item == TMXShell::kScreePrintItemIdentifier     ? static_cast<QWidget*>(m_screenPrintView)
                                                           : nullptr;
    // Only the item's own pane is laid out again: the no-information or a message pane stays in its place.
    if (pane && m_baseDisplayView->widget() == pane)
        displayView(pane);
    scrollToTop();
}

// Compares the login details of the scan or fax pane with those in the selected printer's
// configuration. The device settings pane passes without comparison; any other pane supplies no
// details and fails.
bool TMXAdvanceWindowController::isLoginValid()
{
    QWidget* shown = m_lastVisibleView;
    if (shown && shown == m_deviceSettingsView)
        return true;
    QVariantMap login;
    if (shown && shown == m_scanSettingsView)
        login = m_scanSettingsView->loginDetailsDict();
    else if (shown && shown == m_faxSettingsView)
        login = m_faxSettingsView->loginDetailsDict();
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    // Without a printer or its configuration there is nothing to compare or forget, so the answer
    // is simply no.
    TMXDeviceConfig* config = printer ? printer->deviceConfig().get() : nullptr;
    if (!config)
        return false;
    // Both must be present texts: a pane without login details accepts none.
    const QVariant id = login.value(TMXShell::kIDKey);
    const QVariant password = login.value(TMXShell::kPasswordKey);
    // The validity tests matter when the stored user ID and password are empty: a missing entry
    // also converts to an empty text and would otherwise match them.
    if (id.isValid() && password.isValid() && id.toString() == config->userID()
        && password.toString() == config->userPassword())
        return true;
    // A failed comparison clears the stored login, so a second call with the same details fails
    // too unless the configuration is filled again.
    config->setUserID(QString());
    config->setUserPassword(QString());
    return false;
}

std::shared_ptr<TMXPrinter> TMXAdvanceWindowController::selectedPrinter() const
{
    return TMXDataModel::sharedDataModel().selectedPrinter();
}

// The four panes named here are the ones mayLeaveShownPane casts to TMXSettingsPane, so a pane
// added here must be of that type. The detail, alert and message panes give an empty text, as does
// null.
QString TMXAdvanceWindowController::itemIdentifierOfPane(const QWidget* pane) const
{
    if (pane == m_deviceSettingsView)
        return TMXShell::kDeviceSettingsItemIdentifier;
    if (pane == m_scanSettingsView)
        return TMXShell::kPCScanSettingsItemIdentifier;
    if (pane == m_faxSettingsView)
        return TMXShell::kPCFaxSettingsItemIdentifier;
    if (pane == m_screenPrintView)
        return TMXShell::kScreePrintItemIdentifier;
    return {};
}

// Answers whether the shown pane may be replaced or the window closed, and may ask the user on the
// way. A false answer means stay: the caller must leave the pane in place, and its changes are
// kept.
bool TMXAdvanceWindowController::mayLeaveShownPane()
{
    QWidget* shown = m_lastVisibleView;
    if (itemIdentifierOfPane(shown).isEmpty())
        return true;
    auto* pane = static_cast<TMXSettingsPane*>(shown);
    // The service panes hold changes only while the daemon manager runs to take them.
    TMXDaemonManagerControl& daemon = TMXFeatureServices::instance().sharedDaemonManager();
    // Device settings is asked about its changes whether or not the daemon manager runs; for scan,
    // fax and screen print a stopped one ends the matter with yes.
    if (shown != m_deviceSettingsView && !daemon.checkIfDaemonRunning())
        return true;
    if (!pane->pageChangeShowAlert())
        return false;
    // The modified mark is cleared only after the pane has agreed to be left, so that staying does
    // not lose it.
    pane->resetIsModified();
    return true;
}
