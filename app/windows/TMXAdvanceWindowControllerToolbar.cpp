// The advanced window's ToolbarController part: the toolbar's items, the choice of the pane and the window's
// commands.
#include "app/windows/TMXAdvanceWindowController.h"

#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXJobAccountingPane.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TableViewExtension.h"
#include "app/shell/ToolBarExtension.h"
#include "app/windows/TMXAlertSettingsView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXOutlineView.h"
#include "app/windows/TMXTreeViewController.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDataModel.h"
#include "model/TMXPrinterList.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/RunningProcesses.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

// True until updateToolbarItemforDaemonManager first looks for the process, so the scan and fax
// items start out enabled. Being atomic, the flag can be set and read on different threads without
// a lock.
std::atomic<bool> gDaemon {true};

namespace {

constexpr int kToolbarIconSide = 24;
constexpr int kSpaceWidth = 8;
// Name of the dynamic property that carries an item's tag, by which toolbarSelectionDidChange and
// validateToolbarItem tell the items apart. The identifier is kept separately, as the action's
// object name; the spaces have no tag.
constexpr char kTagProperty[] = "tag";

QString translated(const QString& key)
{
    return TMXAppController::translated(key);
}

// One row of kItems, holding what makeToolbarItem needs for an ordinary item. The texts are
// untranslated keys, looked up when the item is made.
struct ItemDescription
{
    QLatin1String identifier;
    int tag;
    // Shown under the icon; items without one show their tool tip only.
    const char* label;
    // Key of the tool tip and also of the text under the icon: makeToolbarItem tests label only
    // for null and then shows the translated tool tip as the text. In the rows that have a label
    // both strings are the same.
    const char* toolTip;
    QLatin1String image;
};

// The items of the toolbar, the "Views" menu aside.
const ItemDescription kItems[] = {
    {TMXShell::kHomeItemIdentifier, TMXShell::kHomeTag, "Home", "Home", TMXShell::kHomeToolbarIcon},
    {TMXShell::kDeviceSettingsItemIdentifier, TMXShell::kDeviceSettingsTag, "Device Settings",
        "Device Settings", TMXShell::kDeviceToolbarIcon},
    {TMXShell::kPCScanSettingsItemIdentifier, TMXShell::kPCScanSettingsTag, "Scan to PC Settings",
        "Scan to PC Settings", TMXShell::kScanToolbarIcon},
    {TMXShell::kPCFaxSettingsItemIdentifier, TMXShell::kPCFaxSettingsTag, "Fax to PC Settings",
        "Fax to PC Settings", TMXShell::kFaxToolbarIcon},
    {TMXShell::kJobAccountingItemIdentifier, TMXShell::kJobAccountingTag, "Job Accounting", "Job Accounting",
        TMXShell::kAlertToolbarIcon},
    // Its label comes from the bundle's own texts (below).
    {TMXShell::kScreePrintItemIdentifier, TMXShell::kScreenPrintTag, "Screen Print Settings",
        "Screen Print Settings", TMXShell::kScreenPrintToolbarIcon},
    {TMXShell::kApplicationModeItemIdentifier, TMXShell::kSwitchModeTag, nullptr, "Switch to basic mode",
        TMXShell::kApplicationModeToolbarIcon},
    {TMXShell::kRefreshItemIdentifier, TMXShell::kRefreshTag, nullptr, "Refresh",
        TMXShell::kRefreshToolbarIcon},
    {TMXShell::kPreferencesItemIdentifier, TMXShell::kPreferencesTag, nullptr, "Click here for preference",
        TMXShell::kPreferenceToolbarIcon},
    {TMXShell::kHelpItemIdentifier, TMXShell::kHelpTag, nullptr, "Click here for Help",
        TMXShell::kHelpToolbarIcon},
    {TMXShell::kAboutItemIdentifier, TMXShell::kAboutTag, nullptr, "Click here for About",
        TMXShell::kAboutToolbarIcon},
};

// The trailing flexible space has an identifier of its own: one action shows in one place only.
const QString kTrailingFlexibleSpace = QStringLiteral("Trailing FlexibleSpace Item Identifier");

// A null item counts as Home, so toolbarSelectionDidChange(nullptr) opens the home pane; that is
// why its later use of the item is guarded.
int tagOf(const QAction* item)
{
    return item ? item->property(kTagProperty).toInt() : TMXShell::kHomeTag;
}

// The palette is read at each call, so an icon suits the colours in force when it is made and has
// to be made again to follow a change. An image that yields no picture gives an empty icon.
QIcon toolbarIcon(const QString& image)
{
    // Drawn for a light window: on a dark toolbar a dark picture is lightened.
    const QPixmap picture = PaletteColors::visibleOn(
        NamedImage::imageNamed(image, QSize(kToolbarIconSide, kToolbarIconSide), NamedImage::Fit::Within),
        QApplication::palette().color(QPalette::Window));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// The minor number of the system's version; -1 when it cannot be read.
int systemMinorVersion()
{
    // Takes the second part between the dots: "10.6.8" gives 6. "12" has no second part and "10.x"
    // no number there, so ok stays false and the result is -1.
    const QStringList parts = SystemInfo::systemVersion().split(QLatin1Char('.'));
    bool ok = false;
    const int minor = parts.size() > 1 ? parts.at(1).toInt(&ok) : -1;
    return ok ? minor : -1;
}

} // namespace

// Builds the toolbar once; later calls return at the first test. The pull-down button has to exist
// before rebuildToolbar runs, because makeToolbarItem puts m_popUpButton into the Views item, and
// Home is selected last, because only items already made can be checked.
void TMXAdvanceWindowController::setupToolbar()
{
    if (m_mainWindowToolbar)
        return;
    m_mainWindowToolbar = new QToolBar(m_window);
    m_mainWindowToolbar->setObjectName(TMXShell::kAdvancedToolbarIdentifier);
    m_mainWindowToolbar->setMovable(false);
    m_mainWindowToolbar->setFloatable(false);
    m_mainWindowToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_mainWindowToolbar->setIconSize(QSize(kToolbarIconSide, kToolbarIconSide));
    m_window->addToolBar(Qt::TopToolBarArea, m_mainWindowToolbar);

    // The "Views" menu: a pull-down whose first entry is its picture.
    m_popUpButton = new QToolButton;
    m_popUpButton->setObjectName(QStringLiteral("mPopUpButton"));
    m_popUpButton->setPopupMode(QToolButton::InstantPopup);
    m_popUpButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_popUpButton->setAutoRaise(true);
    m_popUpButton->setIcon(toolbarIcon(TMXShell::kViewsToolbarIcon));
    m_popUpButton->setIconSize(QSize(kToolbarIconSide, kToolbarIconSide));
    m_popUpButton->setText(translated(QStringLiteral("Views")));
    m_viewsMenu = new QMenu(m_popUpButton);
    m_viewsMenu->setObjectName(QStringLiteral("viewsMenu"));
    // An action group is exclusive by default, so checking one entry unchecks the other. The
    // entries are connected to triggered, which setChecked does not emit, so restoring the stored
    // choice below does not run showTMXViews.
    auto* views = new QActionGroup(m_viewsMenu);
    for (const char* title : {"Tree View", "List View"}) {
        QAction* entry = m_viewsMenu->addAction(translated(QLatin1String(title)));
        entry->setCheckable(true);
        views->addAction(entry);
        QObject::connect(entry, &QAction::triggered, this, [this, entry] { showTMXViews(entry); });
    }
    m_popUpButton->setMenu(m_viewsMenu);
    // The tree entry comes first in the menu, and the stored type less one is the entry's index: a
    // stored 2 checks the second entry. A value that is neither of the two types leaves both
    // unchecked.
    const int viewType = int(UserDefaults::standard().integerForKey(TMXShell::kViewTypeDefault));
    if (viewType == TMXShell::kViewTypeTree || viewType == TMXShell::kViewTypeList)
        m_viewsMenu->actions().at(viewType - 1)->setChecked(true);
    rebuildToolbar(toolbarDefaultItemIdentifiers(m_mainWindowToolbar));
    // As narrow as the system of the time allowed, but never narrower than its label in the toolbar.
    const int maximumWidth = systemMinorVersion() > 5 ? 45 : 35;
    // The size hint depends on the style and font, which polishing applies, so the button is
    // polished before it is measured. With a hint of 60 the maximum width becomes 60; with a hint
    // of 30 it stays at 45 or 35. A version that cannot be read counts as -1 and takes 35.
    m_popUpButton->ensurePolished();
    m_popUpButton->setMinimumWidth(0);
    m_popUpButton->setMaximumWidth(std::max(maximumWidth, m_popUpButton->sizeHint().width()));
    setSelectedItemIdentifier(TMXShell::kHomeItemIdentifier);
}

QStringList TMXAdvanceWindowController::toolbarDefaultItemIdentifiers(QToolBar*)
{
    // Other methods count on this order. The first ten identifiers are the ones
    // toolbarSelectableItemIdentifiers returns, and the last six, from the trailing space on, are
    // what refreshToolbarItems keeps. An item added, removed or moved here needs both counts
    // checked.
    return {TMXShell::kViewsItemIdentifier, TMXShell::kFlexibleSpaceItemIdentifier,
        TMXShell::kSpaceItemIdentifier, TMXShell::kHomeItemIdentifier,
        TMXShell::kDeviceSettingsItemIdentifier, TMXShell::kPCScanSettingsItemIdentifier,
        TMXShell::kPCFaxSettingsItemIdentifier, TMXShell::kJobAccountingItemIdentifier,
        TMXShell::kScreePrintItemIdentifier, kTrailingFlexibleSpace,
        TMXShell::kApplicationModeItemIdentifier, TMXShell::kRefreshItemIdentifier,
        TMXShell::kPreferencesItemIdentifier, TMXShell::kHelpItemIdentifier, TMXShell::kAboutItemIdentifier};
}

QStringList TMXAdvanceWindowController::toolbarAllowedItemIdentifiers(QToolBar* toolbar)
{
    QStringList identifiers = toolbarDefaultItemIdentifiers(toolbar);
    // Leaves 14 of the 15 default identifiers; the mode switch is the one not offered.
    identifiers.removeAll(TMXShell::kApplicationModeItemIdentifier);
    return identifiers;
}

QStringList TMXAdvanceWindowController::toolbarSelectableItemIdentifiers(QToolBar* toolbar)
{
    // The first ten run from the Views item to the trailing space, so the five commands from the
    // mode switch to About stay outside and are not checkable. The Views item and the spaces are
    // in the range, but makeToolbarItem returns for them before it asks this list.
    return toolbarDefaultItemIdentifiers(toolbar).mid(0, 10);
}

// The widget action takes ownership of the space widget and is itself a child of the toolbar, so
// nothing here needs deleting. Both kinds are plain widgets, not tool buttons, and rebuildToolbar
// recognises a space by that.
QAction* TMXAdvanceWindowController::makeSpace(const QString& identifier, bool flexible)
{
    auto* item = new QWidgetAction(m_mainWindowToolbar);
    auto* space = new QWidget;
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(kSpaceWidth);
    item->setDefaultWidget(space);
    item->setObjectName(identifier);
    return item;
}

// Makes the item for one identifier, or returns null for an unknown one. It is meant to run once
// per identifier, through itemForItemIdentifier, which keeps the result: a second Views item would
// claim the one m_popUpButton again.
QAction* TMXAdvanceWindowController::makeToolbarItem(const QString& identifier)
{
    if (identifier == TMXShell::kViewsItemIdentifier) {
        auto* item = new QWidgetAction(m_mainWindowToolbar);
        // From here on the action owns the button, which setupToolbar therefore creates without a
        // parent.
        item->setDefaultWidget(m_popUpButton);
        item->setObjectName(identifier);
        item->setText(translated(QStringLiteral("Views")));
        item->setProperty(kTagProperty, TMXShell::kViewsTag);
        return item;
    }
    if (identifier == TMXShell::kFlexibleSpaceItemIdentifier || identifier == kTrailingFlexibleSpace)
        return makeSpace(identifier, true);
    if (identifier == TMXShell::kSpaceItemIdentifier)
        return makeSpace(identifier, false);
    for (const ItemDescription& description : kItems) {
        if (description.identifier != identifier)
            continue;
        auto* item = new QAction(m_mainWindowToolbar);
        item->setObjectName(identifier);
        item->setProperty(kTagProperty, description.tag);
        item->setIcon(toolbarIcon(description.image));
        const QString toolTip = description.tag == TMXShell::kScreenPrintTag
            ? BundleStrings::localizedStringForKey(
                Bundle::main(), QLatin1String(description.toolTip), QLatin1String(description.toolTip))
            : translated(QLatin1String(description.toolTip));
        if (description.label)
            item->setText(toolTip);
        item->setToolTip(toolTip);
        const bool selectable = toolbarSelectableItemIdentifiers(m_mainWindowToolbar).contains(identifier);
        item->setCheckable(selectable);
        // Clicking a checkable action toggles it before triggered is emitted, so a click on the
        // item already selected would uncheck it; setSelectedItemIdentifier puts the check marks
        // right. The selection moves before the pane does, and toolbarSelectionDidChange moves it
        // back when the user chooses to stay.
        QObject::connect(item, &QAction::triggered, this, [this, item, selectable] {
            if (selectable)
                setSelectedItemIdentifier(item->objectName());
            else
                item->setChecked(false);
            toolbarSelectionDidChange(item);
        });
        return item;
    }
    return nullptr;
}

// Looks an item up and makes it at its first use. Kept in m_toolbarItems, it has the same icon,
// check mark and connection when it returns to the toolbar later. Identifiers outside the default
// list are refused before operator[] could add an entry for them.
QAction* TMXAdvanceWindowController::itemForItemIdentifier(
    QToolBar* toolbar, const QString& identifier, bool)
{
    if (!toolbarDefaultItemIdentifiers(toolbar).contains(identifier))
        return nullptr;
    QAction*& item = m_toolbarItems[identifier];
    if (!item)
        item = makeToolbarItem(identifier);
    return item;
}

// Empties the toolbar and fills it again in the given order, skipping identifiers that yield no
// item. The selection survives if its item is listed again; otherwise it becomes empty, while the
// pane on show is not touched here.
void TMXAdvanceWindowController::rebuildToolbar(const QStringList& identifiers)
{
    // Items are kept and put back: removing one from the toolbar does not destroy it.
    for (QAction* item : m_mainWindowToolbar->actions())
        m_mainWindowToolbar->removeAction(item);
    for (const QString& identifier : identifiers)
        if (QAction* item = itemForItemIdentifier(m_mainWindowToolbar, identifier, true)) {
            m_mainWindowToolbar->addAction(item);
            // A space is no stop of Tab's.
            auto* button = qobject_cast<QToolButton*>(m_mainWindowToolbar->widgetForAction(item));
            if (!button)
                continue;
            // The panes are chosen here only: Tab reaches every item.
            button->setFocusPolicy(Qt::TabFocus);
            // A picture-only item is named for screen readers by its tool tip.
            if (item->text().isEmpty())
                button->setAccessibleName(item->toolTip());
        }
    // The Tab order follows the layout, so it is renewed once the last item is in its place.
    FocusOrder::followLayout(m_window);
    // An item taken out of the toolbar is no longer its selection.
    if (!identifiers.contains(getSelectedToolBarItemIdentifier()))
        setSelectedItemIdentifier(QString());
}

// Reads the identifiers back from the object names that makeToolbarItem and makeSpace set, in the
// order shown. The toolbar itself is thus the record of what it holds, and refreshToolbarItems
// starts from it.
QStringList TMXAdvanceWindowController::toolbarItemIdentifiers() const
{
    QStringList identifiers;
    for (const QAction* item : m_mainWindowToolbar->actions())
        identifiers << item->objectName();
    return identifiers;
}

QString TMXAdvanceWindowController::getSelectedToolBarItemIdentifier() const
{
    // A property that was never set reads as an empty string, which stands for no selection.
    return m_mainWindowToolbar->property(ToolBarExtension::kSelectedItemIdentifierProperty).toString();
}

// Stores the selection on the toolbar and then brings the check marks of the kept items in line,
// including those not in the toolbar at the moment. An empty identifier unchecks them. No pane
// changes through this, because setChecked does not emit triggered.
void TMXAdvanceWindowController::setSelectedItemIdentifier(const QString& identifier)
{
    m_mainWindowToolbar->setProperty(ToolBarExtension::kSelectedItemIdentifierProperty, identifier);
    for (QAction* item : m_toolbarItems)
        if (item && item->isCheckable())
            item->setChecked(item->objectName() == identifier);
}

QAction* TMXAdvanceWindowController::selectedToolbarItem() const
{
    return ToolBarExtension::selectedItem(m_mainWindowToolbar);
}

// Takes the choice of tree or list from the menu. The entry is recognised by its translated text,
// so it has to be looked up with the same key as in setupToolbar, and the two titles have to
// differ in every language. The choice is stored under the key that setupToolbar reads.
void TMXAdvanceWindowController::showTMXViews(QAction* sender)
{
    if (!sender)
        return;
    sender->setChecked(true);
    const QList<QAction*> entries = m_viewsMenu->actions();
    const bool tree = sender->text() == translated(QStringLiteral("Tree View"));
    const int viewType = tree ? TMXShell::kViewTypeTree : TMXShell::kViewTypeList;
    m_treeViewController->setViewType(viewType);
    entries.at(tree ? 1 : 0)->setChecked(false);
    UserDefaults::standard().setObject(viewType, TMXShell::kViewTypeDefault);
}

// Rebuilds the toolbar with the panes that the flags allow. The front part is put together anew at
// each call, so an item whose flag becomes true again returns to its fixed place. Validation
// follows, because the rebuilt toolbar may hold the scan or fax item again.
void TMXAdvanceWindowController::refreshToolbarItems(
    bool scan, bool fax, bool jobAccounting, bool screenPrint, bool deviceSettings)
{
    // The tail is counted from the end because the number of pane items before it varies. The full
    // toolbar has 15 items, so mid(9) is kept. With the scan pane alone there are 4 + 1 + 6 = 11,
    // and the next call keeps mid(5). The lower bound of 0 covers a toolbar with fewer than six
    // items.
    QStringList identifiers = toolbarItemIdentifiers();
    // The flexible space and the five commands after it stay.
    identifiers = identifiers.mid(std::max<qsizetype>(0, identifiers.size() - 6));
    QStringList front {TMXShell::kViewsItemIdentifier, TMXShell::kFlexibleSpaceItemIdentifier,
        TMXShell::kSpaceItemIdentifier, TMXShell::kHomeItemIdentifier};
    if (deviceSettings)
        front << TMXShell::kDeviceSettingsItemIdentifier;
    if (scan)
        front << TMXShell::kPCScanSettingsItemIdentifier;
    if (fax)
        front << TMXShell::kPCFaxSettingsItemIdentifier;
    if (jobAccounting)
        front << TMXShell::kJobAccountingItemIdentifier;
    if (screenPrint)
        front << TMXShell::kScreePrintItemIdentifier;
    rebuildToolbar(front + identifiers);
    validateAllToolbarItems();
}

// Carries out an item: first the question whether the shown pane may be left, then the pane or
// command for the tag, then the swap of panes, and last what the selected printer's feature
// allows. Commands without a pane return from inside the switch, so the code after it runs for the
// panes and the mode switch.
void TMXAdvanceWindowController::toolbarSelectionDidChange(QAction* item)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    TMXDaemonManagerControl& daemon = TMXFeatureServices::instance().sharedDaemonManager();
    const int tag = tagOf(item);

    // Leaving a pane with unsaved changes is the user's choice: for another pane, the basic mode or a
    // refresh, which reads every printer and its pane again.
    const bool leaves = (tag >= TMXShell::kHomeTag && tag <= TMXShell::kScreenPrintTag)
        || tag == TMXShell::kSwitchModeTag || tag == TMXShell::kRefreshTag;
    if (leaves) {
        // Asked before the panes are touched, so that a refusal keeps the shown pane together with
        // its unsaved changes. The item's click has already moved the selection, which is why it
        // is set back.
        if (!mayLeaveShownPane()) {
            // The toolbar shows the kept pane's item selected again.
            setSelectedItemIdentifier(itemIdentifierOfPane(m_lastVisibleView));
            return;
        }
        // Only a pane that is left gives its changes up: Preferences, About and Help open over it.
        m_deviceSettingsView->resetIsModified();
        m_screenPrintView->resetIsModified();
    }
    if (QWidget* preview = m_faxSettingsView->fileNameTextView())
        preview->hide();

    QWidget* pane = nullptr;
    QString image;
    switch (tag) {
    case TMXShell::kHomeTag:
        setSelectedItemIdentifier(TMXShell::kHomeItemIdentifier);
        pane = m_detailInfoView;
        image = TMXShell::kHomeToolbarIcon;
        break;
    case TMXShell::kDeviceSettingsTag:
        pane = m_deviceSettingsView;
        image = TMXShell::kDeviceToolbarIcon;
        break;
    case TMXShell::kPCFaxSettingsTag:
    case TMXShell::kPCScanSettingsTag:
    case TMXShell::kScreenPrintTag:
        // These panes need the running daemon. Without it the communication error is shown and the
        // method returns before the swap of panes below.
        if (!daemon.checkIfDaemonRunning()) {
            m_treeViewController->showCommunicationError();
            return;
        }
        pane = tag == TMXShell::kPCFaxSettingsTag ? static_cast<QWidget*>(m_faxSettingsView)
            : tag == TMXShell::kPCScanSettingsTag ? static_cast<QWidget*>(m_scanSettingsView)
                                                  : static_cast<QWidget*>(m_screenPrintView);
        image = tag == TMXShell::kPCFaxSettingsTag ? TMXShell::kFaxToolbarIcon
            : tag == TMXShell::kPCScanSettingsTag  ? TMXShell::kScanToolbarIcon
                                                   : TMXShell::kScreenPrintToolbarIcon;
        break;
    case TMXShell::kJobAccountingTag:
        // The controller is fetched at the first use and kept. Its quotas are refreshed before its
        // view is asked for, and a missing view is replaced by the empty placeholder pane, so
        // there is a pane to show either way.
        if (!m_jobAccountViewController)
            m_jobAccountViewController = &TMXFeatureServices::instance().jobAccountingController();
        m_jobAccountViewController->refreshQuotaArray();
        pane = m_jobAccountViewController->jobAccountingView();
        if (!pane)
            pane = m_alertSettingsView;
        image = TMXShell::kAlertToolbarIcon;
        break;
    case TMXShell::kSwitchModeTag: {
        // The closing window's fetch, taken in late, would replace what the basic window reads.
        m_treeViewController->cancelFetch();
        // Set before showBasicMode, which selects a printer in the basic window: the handling of
        // that selection takes the flag and then keeps the present selections.
        if (controller)
            controller->setIsModeChanged(true);
        showBasicMode();
        if (controller && controller->mNormalWindow()) {
            TMXIconVerticalScrollerView* strip = controller->mNormalWindow()->mVerticalScrollView;
            strip->updateViewWithContentArray(m_treeViewController->mAllPrinters());
            strip->updateItemWithTag(int(TableViewExtension::rowForItem(m_treeViewController->mAllPrinters(),
                TMXPrinterList::sharedPrinterList().selectedPrinter())));
        }
        image = TMXShell::kApplicationModeToolbarIcon;
        break;
    }
    case TMXShell::kRefreshTag: {
        if (!controller)
            return;
        // The printers are enumerated on a worker, so selecting one again waits for the callback.
        // With this object as the receiver, the callback is dropped if the object is gone by then.
        controller->enumeratePrinters(m_window, this, [this] {
            resetFirstPrinter();
            NotificationCenter::defaultCenter().postNotificationName(
                TMXShell::TMXLoadHomeViewNotification, nullptr);
        });
        return;
    }
    case TMXShell::kPreferencesTag:
        if (controller)
            controller->showPreferences(nullptr);
        return;
    case TMXShell::kAboutTag:
        if (controller)
            controller->showAboutPanel(nullptr);
        return;
    case TMXShell::kHelpTag:
        if (controller)
            controller->showHelpGuide(nullptr);
        return;
    default:
        return;
    }

    // Drawn again at each choice, so that it suits the palette in force now.
    if (item)
        item->setIcon(toolbarIcon(image));
    // The old pane goes before the new one is recorded, since the record is what a later refusal
    // uses to select the right item again. The mode switch arrives here with a null pane.
    removeShownPane();
    setLastVisibleView(pane);
    const std::shared_ptr<TMXPrinter> printer = selectedPrinter();
    if (!printer)
        m_detailInfoView->hide();
    if (tag == TMXShell::kSwitchModeTag)
        return;
    // The printer decides what appears. Without a printer, or with an inactive one, no pane is
    // displayed here. An unsupported or restricted model gets a message in place of any pane, and
    // a model set up through its web service gets one in place of the device settings pane only.
    switch (m_treeViewController->getPrinterFeature()) {
    case TMXTreeViewController::kNoPrinter:
    case TMXTreeViewController::kPrinterInactive:
        return;
    case TMXTreeViewController::kTMXNotSupported:
    case TMXTreeViewController::kRestrictedModel:
        m_treeViewController->addTMXNotSupportedView(false, printer, TMXShell::kLinkToProgramImage,
            TMXShell::kLinkToProgramButton, TMXShell::kNotSupportedMessage,
            TMXShell::kNotSupportedLinkMessage, m_treeViewController->tmxUnSupportedView());
        return;
    case TMXTreeViewController::kWebServiceSettings:
        if (pane == m_deviceSettingsView) {
            m_treeViewController->addTMXNotSupportedView(false, printer, TMXShell::kInfoImage,
                TMXShell::kMeridoxWebServiceButton, translated(TMXShell::kMeridoxWebServiceMessage),
                QString(), m_treeViewController->tmxUnSupportedView());
            return;
        }
        break;
    default:
        break;
    }
    // The settings page shows itself once it has loaded.
    if (pane != m_deviceSettingsView)
        displayView(pane);
    m_treeViewController->reloadInformationForPrinter(printer);
}

// Selects a printer again after the list was read anew, in the tree or the table, whichever the
// menu has checked. A row still selected is kept; otherwise the tree takes row 2 and the table row
// 0. An empty list first loads the no-information view, and the tree then stops unless a row above
// 0 is selected.
void TMXAdvanceWindowController::resetFirstPrinter()
{
    const bool empty = TMXPrinterList::sharedPrinterList().printerList().isEmpty();
    if (empty) {
        m_treeViewController->loadNoInformationView(nullptr);
        setLastVisibleView(m_detailInfoView);
    }
    const QList<QAction*> entries = m_viewsMenu->actions();
    const bool tree = entries.at(0)->isChecked();
    if (tree) {
        TMXOutlineView* outline = m_treeViewController->mOutLineView();
        int row = outline->selectedRow();
        if (empty && row <= 0)
            return;
        if (row < 0)
            row = 2;
        outline->selectRowIndexes(row, true);
        // Called directly, so the selection is handled even when the row is the same as before.
        m_treeViewController->outlineViewSelectionDidChange(outline);
    } else {
        TMXTableView* table = m_treeViewController->mTableView();
        int row = table->selectedRow();
        if (row < 0)
            row = 0;
        table->selectRowIndexes(row, true);
        m_treeViewController->tableViewSelectionDidChange(table);
    }
}

// Hands the session over to the basic window. The advanced toner table loses its data source
// before setTableDelegates makes the application's controller serve the basic window's table.
// Without a basic window, this one is closed all the same and the method ends there.
void TMXAdvanceWindowController::showBasicMode()
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    TMXBasicWindow* basic = controller ? controller->mNormalWindow() : nullptr;
    m_detailInfoView->mTonerTableView()->setDataSource(nullptr);
    if (controller) {
        controller->setTableDelegates();
        controller->saveToPreferences(QString(TMXShell::kLastModeBasic), TMXShell::kLastModeUsedKey);
    }
    // The basic window is up before this one closes, so closing it does not end the application.
    if (basic) {
        // Centres the window: on a 1920 by 1080 area a window of 800 by 600 goes to 560, 240.
        if (const QScreen* screen = basic->screen())
            basic->move(screen->availableGeometry().center() - basic->rect().center());
        basic->show();
        basic->raise();
        basic->activateWindow();
    }
    // True just while close() runs, which delivers the close event before it returns. A later
    // close of the window finds the flag false again.
    m_isClosingForBasicMode = true;
    m_window->close();
    m_isClosingForBasicMode = false;
    if (!basic || !controller)
        return;
    if (!TMXPrinterList::sharedPrinterList().printerList().isEmpty()) {
        basic->mVerticalScrollView->selectItemWithTag(int(TableViewExtension::rowForItem(
            m_treeViewController->mAllPrinters(), TMXDataModel::sharedDataModel().selectedPrinter())));
    } else {
        controller->setShouldResetViewIfPrinterInActive(true);
        // No choice of this window to keep: the next one is the basic window's own.
        controller->setIsModeChanged(false);
    }
    basic->setWindowTitle(TMXApplicationData::getApplicationName());
    basic->orderSuppliesButton->setVisible(TMXApplicationData::shouldIncludeOrderSupplies());
}

// Writes pid when a process was found and leaves the caller's value alone otherwise. Callers that
// need no more than a yes or no can leave the pointer null.
bool TMXAdvanceWindowController::ProcessIsRunningWithBundleID(const QString& bundleID, qint64* pid)
{
    const std::optional<qint64> found = RunningProcesses::processWithBundleIdentifier(bundleID);
    if (found && pid)
        *pid = *found;
    return found.has_value();
}

// Searches the running processes once and keeps the answer in gDaemon, so that
// validateToolbarItem, which may run for every item, only reads a flag.
void TMXAdvanceWindowController::updateToolbarItemforDaemonManager()
{
    gDaemon = ProcessIsRunningWithBundleID(
        QString(TMXShell::kDaemonManagerBundleIDFormat).arg(TMXApplicationData::getVendorName()));
}

// Scan and fax follow the flag; other items are valid whatever it says. A null item counts as Home
// and is valid too.
bool TMXAdvanceWindowController::validateToolbarItem(QAction* item) const
{
    const int tag = tagOf(item);
    if (tag == TMXShell::kPCScanSettingsTag || tag == TMXShell::kPCFaxSettingsTag)
        return gDaemon;
    return true;
}
