/*
 * Fills a printer window's list, tree and overview table from one shared array of printers, and
 * turns a choice in them into the pane that is shown. A choice passes the check for unsaved
 * changes, becomes the selected printer, shows a waiting view, and is then read on a worker that
 * touches copies of the record. The findings come back as a set of feature flags, which decide the
 * toolbar items, the direct menu buttons and whether a message pane replaces a settings pane. The
 * tree identifies its rows by raw pointers into the array and the group strings, so the array must
 * be renewed and the tables reloaded together. Active printers have to come first in the array,
 * because the tree finds the inactive ones by offset.
 */
#include "app/windows/TMXTreeViewController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXButton.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTreeViewCell.h"
#include "app/shell/TableViewExtension.h"
#include "app/windows/DirectMenuView.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXNoInformationView.h"
#include "app/windows/TMXOutlineView.h"
#include "app/windows/TMXPrinterFetch.h"
#include "model/TMXApplicationData.h"
#include "model/TMXCapXMLDownloader.h"
#include "model/TMXConstants.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXUSBIOManager.h"
#include "model/TMXXmlParser.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemLog.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The state pictures are drawn at this size in the 40-point printer rows.
constexpr int kStateImageSide = 32;
constexpr int kOverviewRowHeight = 24;
// The message pane, in points from its lower-left corner.
constexpr qreal kMessageImageX = 400;
constexpr qreal kMessageImageY = 400;
constexpr qreal kMessageX = 100;
constexpr qreal kMessageY = 370;
constexpr qreal kMessageWidth = 750;
// One text line. It is also the distance the first line's top edge keeps above kMessageY when a
// longer message grows downwards.
constexpr qreal kMessageLineHeight = 20;
constexpr int kMessagePointSize = 14;
constexpr qreal kLinkGap = 5;
constexpr qreal kLinkRise = 10;
constexpr qreal kButtonX = 350;
constexpr qreal kButtonDrop = 56;
constexpr qreal kButtonWidth = 230;
constexpr qreal kButtonHeight = 40;
// The design frame the message pane's picture keeps its margins from, as a property of the picture.
constexpr char kFlexibleMarginsProperty[] = "flexibleMarginsDesign";

QString translated(const QString& key)
{
    return TMXAppController::translated(key);
}

// A missing printer or a printer without info counts as inactive, so callers need no null check of
// their own.
bool isActive(const std::shared_ptr<TMXPrinter>& printer)
{
    return printer && printer->printerInfo() && printer->printerInfo()->isPrinterActive();
}

// A USB printer carries a fixed marker in its address field instead of a network address; this
// comparison decides which transport is queried.
bool isUSBAddress(const QString& address)
{
    return address == TMX::kUSBPortAddress;
}

QString bundleString(const QString& key)
{
    return BundleStrings::localizedStringForKey(Bundle::main(), key, key);
}

// Gives a null pixmap when the state has no picture, which clears whatever the shared cell drew
// for the row before.
QPixmap stateImage(const TMXPrinter& printer)
{
    const QString name = TMXTreeViewController::getImageForPrinterState(printer);
    return name.isEmpty() ? QPixmap()
                          : NamedImage::imageNamed(
                              name, QSize(kStateImageSide, kStateImageSide), NamedImage::Fit::Within);
}

// The debugging copy of a capability document: the install root is read-only, so it goes to the per-user
// application-support folder, as the status document's copy does.
void writeCapabilityCopy(const QByteArray& document)
{
    // The copy is written when the info key reads as the string "1"; a missing key gives an empty
    // string and so writes nothing.
    if (Bundle::main().objectForInfoDictionaryKey(TMX::kInfoWriteSettingsFile).toString()
        != QLatin1String("1"))
        return;
    const QString folder = TMXApplicationData::getPrinterImageFilePath();
    // A folder that can't be made just means no copy: the capability query goes on without it.
    if (!QDir().mkpath(folder))
        return;
    AtomicFile::write(folder + QLatin1Char('/') + TMXShell::kCapabilityCopyFile, document);
}

// Keeps the picture of a message pane at its proportional place when the pane is resized, as the original
// platform's flexible margins did; the texts and the button keep their distance from the lower-left corner.
class FlexibleMargins : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returns false on every path, so the pane still handles its own resize after the children
    // have been moved.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        // The cast holds because this filter is installed on a ClipView; installing it on another
        // kind of widget would break it.
        auto* pane = static_cast<ClipView*>(watched);
        const QSizeF size = pane->size();
        for (QWidget* child : pane->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QVariant design = child->property(kFlexibleMarginsProperty);
            // Children without the property are left where they are, which is how the texts and
            // the button stay put.
            if (!design.isValid())
                continue;
            // [frame x, y, w, h, pane width, pane height] when the pane was laid out.
            const QList<QVariant> d = design.toList();
            const qreal x = d[0].toReal(), y = d[1].toReal(), w = d[2].toReal(), h = d[3].toReal();
            // The free space is what the picture leaves of the pane at layout time, and the offset
            // scales with it. A picture 100 wide at x 400 in a pane 800 wide has 700 free; at pane
            // width 1000 it has 900, so x becomes 400 * 900 / 700, rounded to 514.
            const qreal horizontal = d[4].toReal() - w;
            const qreal vertical = d[5].toReal() - h;
            // With no free space at layout time there is no ratio to keep, so the old offset stays
            // and a division by zero is avoided.
            const qreal newX = horizontal > 0 ? x * (size.width() - w) / horizontal : x;
            const qreal newY = vertical > 0 ? y * (size.height() - h) / vertical : y;
            pane->setFrameOfSubview(child, QRectF(std::round(newX), std::round(newY), w, h));
        }
        return false;
    }
};

QLabel* messageField(const QString& text, QWidget* parent)
{
    auto* field = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup into a message that happens to contain tag-like
    // characters.
    field->setTextFormat(Qt::PlainText);
    field->setFont(TMXSystemFont::systemFontOfSize(kMessagePointSize));
    field->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    field->setWordWrap(true);
    field->setAttribute(Qt::WA_TranslucentBackground);
    // The width set here matters later: getRequiredSizeForTextField wraps the text at the field's
    // current width.
    field->resize(int(kMessageWidth), int(kMessageLineHeight));
    return field;
}

} // namespace

// Builds the three tables over one data source. The list and the tree share a container and a
// column layout and take turns being shown; the overview table lives in its own parent view.
TMXTreeViewController::TMXTreeViewController(TMXAdvanceWindowController* advanceWindowController,
    QWidget* listParent, QWidget* allPrintersView, QWidget* companionParent)
    : m_advanceWindowController(advanceWindowController), m_treeViewContainer(new QWidget(listParent)),
      m_detailInfoView(advanceWindowController->mTMXDetailInfoView()),
      m_directMenuView(new DirectMenuView(companionParent)),
      m_inactivePrinterImageView(std::make_unique<TMXNoInformationView>()),
      m_allPrintersGroup(translated(TMXShell::kAllPrintersGroup)),
      m_activePrintersGroup(translated(TMXShell::kActivePrintersGroup)),
      m_inactivePrintersGroup(translated(TMXShell::kInactivePrintersGroup)),
      m_fetch(nullptr, TMXAppController::kConcurrentFetches)
{
    m_treeViewContainer->setObjectName(QStringLiteral("mTreeViewContainer"));
    m_directMenuView->setObjectName(QStringLiteral("mDirectMenuView"));
    m_inactivePrinterImageView->setObjectName(QStringLiteral("inactivePrinterImageView"));

    m_outLineView = new TMXOutlineView(m_treeViewContainer);
    m_outLineView->setObjectName(QStringLiteral("mOutLineView"));
    m_outLineView->setOutlineTableColumn(std::make_unique<TMXTableColumn>(TMXShell::kPrinterListColumn,
        QStringLiteral("Printers"), kListWidth, std::make_unique<TMXTreeViewCell>()));
    m_outLineView->header()->hide();

    m_tableView = new TMXTableView(m_treeViewContainer);
    m_tableView->setObjectName(QStringLiteral("mTableView"));
    m_tableView->addTableColumn(std::make_unique<TMXTableColumn>(TMXShell::kPrinterListColumn,
        QStringLiteral("Printers"), kListWidth, std::make_unique<TMXTreeViewCell>()));
    m_tableView->setRowHeight(kPrinterRowHeight);
    m_tableView->horizontalHeader()->hide();
    // The action comes on top of the selection-change handler: the handler loads the printer, the
    // action asks for the Home view.
    m_tableView->setAction([this] { printerSelectedInTableView(m_tableView); });

    m_allPrintersTable = new TMXTableView(allPrintersView);
    m_allPrintersTable->setObjectName(QStringLiteral("mAllPrintersTable"));
    m_allPrintersTable->setRowHeight(kOverviewRowHeight);
    m_allPrintersTable->addTableColumn(
        std::make_unique<TMXTableColumn>(TMXShell::kModelNameColumn, QStringLiteral("Model Name"), 320));
    m_allPrintersTable->addTableColumn(
        std::make_unique<TMXTableColumn>(TMXShell::kStatusColumn, QStringLiteral("Status"), 160));
    m_allPrintersTable->addTableColumn(
        std::make_unique<TMXTableColumn>(TMXShell::kPortColumn, QStringLiteral("Port"), 200));
    auto* overviewLayout = new QVBoxLayout(allPrintersView);
    overviewLayout->setContentsMargins(0, 0, 0, 0);
    overviewLayout->addWidget(m_allPrintersTable);

    m_treeViewContainer->installEventFilter(this);
    // The data sources must be set before the first reload below, since reloading asks them for
    // rows and children.
    m_outLineView->setDataSource(this);
    m_tableView->setDataSource(this);
    m_allPrintersTable->setDataSource(this);
    reloadTableDatasource();
    awakeFromNib();
}

// The message pane is created without a parent, so it is deleted here if it still exists; the
// guarded pointer reads null if something else has already destroyed it.
TMXTreeViewController::~TMXTreeViewController()
{
    if (m_tmxUnSupportedView)
        delete m_tmxUnSupportedView.data();
}

void TMXTreeViewController::awakeFromNib()
{
    m_isFirstLaunch = true;
    initializeLocalization();
}

void TMXTreeViewController::initializeLocalization()
{
    NSObjectLocalizationExtension::localizedStrings(m_outLineView);
    NSObjectLocalizationExtension::localizedStrings(m_tableView);
    NSObjectLocalizationExtension::localizedStrings(m_allPrintersTable);
}

// Starts with the list. The hidden flags set here are what shownPresentation() goes by, so one of
// the two views must be hidden explicitly.
void TMXTreeViewController::initializeTreeView()
{
    for (QWidget* view : {static_cast<QWidget*>(m_outLineView), static_cast<QWidget*>(m_tableView)})
        view->setGeometry(-1, 0, kListWidth, m_treeViewContainer->height());
    m_outLineView->hide();
    m_tableView->show();
}

// Watches the container and passes the event on, so the container's own resize handling is not cut
// off.
bool TMXTreeViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Both presentations take the container's height.
    if (watched == m_treeViewContainer && event->type() == QEvent::Resize)
        for (QWidget* view : {static_cast<QWidget*>(m_outLineView), static_cast<QWidget*>(m_tableView)})
            view->setGeometry(-1, 0, kListWidth, m_treeViewContainer->height());
    return QObject::eventFilter(watched, event);
}

// The printers, data of the three tables.

void TMXTreeViewController::reloadTableDatasource()
{
    // A refresh gives new records: the printer chosen in the tree is its queue's new record.
    const auto chosenInTree = printerForItem(m_outLineView->selectedItem());
    // The queue name is kept rather than the pointer, because the new array may hold a different
    // object for the same queue.
    const QString chosenQueue = chosenInTree ? chosenInTree->printerName() : QString();
    m_allPrinters = TMXPrinterList::sharedPrinterList().printerList();
    // These counts size the two tree groups and give the offset of the first inactive printer, so
    // they must match the array just taken.
    m_activePrintersCount = 0;
    m_inActivePrintersCount = 0;
    for (const auto& printer : m_allPrinters)
        ++(isActive(printer) ? m_activePrintersCount : m_inActivePrintersCount);
    // Read once here: the list's cells ask it for every row they draw.
    m_addressTable = TMXApplicationData::readAddressTable().value_or(QVariantList());
    m_outLineView->reloadData();
    // Selecting again is needed just when the reload lost the selection. If the queue is gone, or
    // its row is hidden in a collapsed group, no printer row is found to restore.
    if (!chosenQueue.isEmpty() && m_outLineView->selectedRow() < 0)
        for (const auto& printer : std::as_const(m_allPrinters))
            if (printer->printerName() == chosenQueue) {
                m_outLineView->selectRowIndexes(m_outLineView->rowForItem(printer.get()), false);
                break;
            }
    m_tableView->reloadData();
    m_allPrintersTable->reloadData();
}

// The list and the overview show the same printers, so both get the size of the array and row n
// means the same printer in either.
int TMXTreeViewController::numberOfRowsInTableView(TMXTableView*)
{
    return int(m_allPrinters.size());
}

// Serves the list and the overview, told apart by the table pointer. An invalid QVariant answers a
// row out of range, an unknown table or an unknown column.
QVariant TMXTreeViewController::objectValueForTableColumnRow(
    TMXTableView* table, const TMXTableColumn& column, int row)
{
    if (row < 0 || row >= m_allPrinters.size())
        return {};
    const TMXPrinter& printer = *m_allPrinters.at(row);
    const QString& identifier = column.identifier();
    if (table == m_tableView)
        return identifier == TMXShell::kPrinterListColumn ? QVariant(printer.printerName()) : QVariant();
    if (table != m_allPrintersTable)
        return {};
    if (identifier == TMXShell::kModelNameColumn)
        return printer.printerName();
    if (identifier == TMXShell::kStatusColumn)
        return QString(
            isActive(m_allPrinters.at(row)) ? TMXShell::kActiveStatus : TMXShell::kInactiveStatus);
    if (identifier == TMXShell::kPortColumn)
        return printer.printerInfo() ? printer.printerInfo()->primaryIPAddress() : QString();
    return {};
}

// Fills the drawing cell for one printer, for the list and the tree alike. The cell is reused from
// row to row, so every field has to be set on each call.
void TMXTreeViewController::setPrinterCell(
    TMXTextFieldCell* textCell, const TMXPrinter& printer, int viewType) const
{
    auto* cell = dynamic_cast<TMXTreeViewCell*>(textCell);
    if (!cell)
        return;
    const bool active = printer.printerInfo() && printer.printerInfo()->isPrinterActive();
    cell->setViewType(viewType);
    cell->setImage(stateImage(printer));
    cell->setPrinterType(active ? TMXTreeViewCell::kActivePrinter : TMXTreeViewCell::kInactivePrinter);
    cell->setPrinterName(printer.printerName());
    const QString address = printer.printerInfo() ? printer.printerInfo()->primaryIPAddress() : QString();
    // The tree shows the address as it is, even an unknown one; the list goes on to look for a
    // remembered address.
    if (viewType == TMXTreeViewCell::kTreeView || address != TMX::kUnknownAddress) {
        cell->setPrinterIPAddress(address);
        return;
    }
    // An address not found now: the one last known for the queue, else none (the cell is shared by every
    // row, so another printer's address must not stay in it).
    QString known;
    // A printer without a device URL can't be matched against the table, as an empty URL could
    // match entries that lack the key. The loop has no break, so the last matching entry with an
    // address wins.
    if (!printer.printerDeviceURL().isEmpty())
        for (const QVariant& entry : m_addressTable) {
            const QVariantMap fields = entry.toMap();
            const QString entryAddress = fields.value(TMX::kIPAddressKey).toString();
            if (fields.value(TMX::kDeviceURIKey).toString() == printer.printerDeviceURL()
                && !entryAddress.isEmpty())
                known = entryAddress;
        }
    cell->setPrinterIPAddress(known);
}

void TMXTreeViewController::willDisplayCellForTableColumnRow(
    TMXTableView* table, TMXTextFieldCell* cell, const TMXTableColumn&, int row)
{
    // The overview's cells are drawn as they are.
    if (table != m_tableView || row < 0 || row >= m_allPrinters.size())
        return;
    setPrinterCell(cell, *m_allPrinters.at(row), TMXTreeViewCell::kListView);
}

// Describes a tree of fixed shape: a null item is the root with one child, "All Printers", which
// holds the active and the inactive group, which hold the printers. A printer has no children.
int TMXTreeViewController::numberOfChildrenOfItem(TMXOutlineView*, TMXOutlineItem item)
{
    if (!item)
        return 1;
    if (item == allPrintersItem())
        return 2;
    if (item == activePrintersItem())
        return m_activePrintersCount;
    if (item == inactivePrintersItem())
        return m_inActivePrintersCount;
    return 0;
}

// Maps a place in a group to a place in the array. With 3 active printers, child 0 of the inactive
// group is element 3. An index past the end gives a null item, because value() returns an empty
// pointer there.
TMXOutlineItem TMXTreeViewController::childOfItem(TMXOutlineView*, int index, TMXOutlineItem item)
{
    if (!item)
        return allPrintersItem();
    if (item == allPrintersItem())
        return index == 0 ? activePrintersItem() : inactivePrintersItem();
    // The inactive printers follow the active ones in the array.
    if (item == activePrintersItem())
        return m_allPrinters.value(index).get();
    if (item == inactivePrintersItem())
        return m_allPrinters.value(index + m_activePrintersCount).get();
    return nullptr;
}

// The three group items are the rows that can open; other methods use the same test to tell a
// group from a printer.
bool TMXTreeViewController::isItemExpandable(TMXOutlineView*, TMXOutlineItem item)
{
    return item == allPrintersItem() || item == activePrintersItem() || item == inactivePrintersItem();
}

QVariant TMXTreeViewController::objectValueForTableColumnByItem(
    TMXOutlineView*, const TMXTableColumn& column, TMXOutlineItem item)
{
    // A group item is the address of its title string, so it can be cast back and read. A printer
    // item must not reach this cast.
    if (isItemExpandable(nullptr, item))
        return *static_cast<const QString*>(item);
    if (const auto printer = printerForItem(item))
        if (auto* cell = dynamic_cast<TMXTreeViewCell*>(column.dataCell()))
            cell->setPrinterType(
                isActive(printer) ? TMXTreeViewCell::kActivePrinter : TMXTreeViewCell::kInactivePrinter);
    return QStringLiteral("");
}

// Prepares the tree's cell before each row is drawn, with the same filling as the list for printer
// rows.
void TMXTreeViewController::willDisplayCellForTableColumnItem(
    TMXOutlineView*, TMXTextFieldCell* textCell, const TMXTableColumn&, TMXOutlineItem item)
{
    auto* cell = dynamic_cast<TMXTreeViewCell*>(textCell);
    if (!cell)
        return;
    cell->setViewType(TMXTreeViewCell::kTreeView);
    if (const auto printer = printerForItem(item)) {
        setPrinterCell(cell, *printer, TMXTreeViewCell::kTreeView);
        return;
    }
    // A group row draws its own text.
    cell->setPrinterName(QString());
    cell->setImage(QPixmap());
}

// Anything not found in the array, which includes the groups, gets the group height.
int TMXTreeViewController::heightOfRowByItem(TMXOutlineView*, TMXOutlineItem item)
{
    return printerForItem(item) ? kPrinterRowHeight : kGroupRowHeight;
}

bool TMXTreeViewController::shouldSelectItem(TMXOutlineView*, TMXOutlineItem item)
{
    // "All Printers" stands for the overview of every printer; the other groups stand for nothing to show.
    return item == allPrintersItem() || !isItemExpandable(nullptr, item);
}

// Maps the status to the name of a picture. Missing info is treated as status -1, which falls to
// the default and gives an empty name, as any unlisted status does.
QString TMXTreeViewController::getImageForPrinterState(const TMXPrinter& printer)
{
    switch (printer.printerInfo() ? printer.printerInfo()->printerStatus() : -1) {
    case TMXPrinterInfo::kInactive:
        return TMXShell::kPrinterOffImage;
    case TMXPrinterInfo::kWarning:
        return TMXShell::kPrinterWarningImage;
    case TMXPrinterInfo::kError:
        return TMXShell::kPrinterErrorImage;
    case TMXPrinterInfo::kReady:
        return TMXShell::kPrinterReadyImage;
    default:
        return {};
    }
}

// Turns a raw tree item back into a shared pointer by comparing addresses. The item is never
// dereferenced, so a group, or a pointer from an earlier array, just gives null.
std::shared_ptr<TMXPrinter> TMXTreeViewController::printerForItem(TMXOutlineItem item) const
{
    if (!item)
        return nullptr;
    for (const auto& printer : m_allPrinters)
        if (printer.get() == item)
            return printer;
    return nullptr;
}

// Choosing a printer.

void TMXTreeViewController::tableViewSelectionDidChange(TMXTableView* table)
{
    if (table == m_allPrintersTable)
        return;
    const int row = table->selectedRow();
    if (row < 0 || row >= m_allPrinters.size()) {
        setSelectedOfTable(nullptr);
        return;
    }
    // This must come before the load, which clears the panes' modified flags and replaces the
    // selected printer.
    if (keepsShownPane())
        return;
    reloadTableView(m_allPrinters.at(row));
}

// Returns true when the user stays with the current pane and the new choice has to be dropped. The
// new row is noted first, because the next step moves the selection back.
bool TMXTreeViewController::keepsShownPane()
{
    // While the user is asked, the list shows the printer of the pane that holds the changes.
    const int chosen
        = shownPresentation() == m_outLineView ? m_outLineView->selectedRow() : m_tableView->selectedRow();
    if (m_selectedOfTable)
        selectRowOfShownPresentation(rowOfPrinterInShownPresentation(m_selectedOfTable));
    // A key press selects its row twice: the answer given to the first holds for the second.
    if (m_isLeaveRefused)
        return true;
    // Leaving was allowed, so the row the user picked is selected again and the caller goes on
    // with it.
    if (m_advanceWindowController->mayLeaveShownPane()) {
        selectRowOfShownPresentation(chosen);
        return false;
    }
    m_isLeaveRefused = true;
    // The zero timer clears the flag once control is back in the event loop. By then the second
    // selection of the same key press has been handled, and later choices are asked about afresh.
    QTimer::singleShot(0, this, [this] { m_isLeaveRefused = false; });
    return true;
}

// Handles a choice in the tree. It ignores selections made while the window is not visible, so no
// device is read for a window nobody sees.
void TMXTreeViewController::outlineViewSelectionDidChange(TMXOutlineView* outline)
{
    if (!m_advanceWindowController->mWindow()->isVisible())
        return;
    const int row = outline->selectedRow();
    if (row < 0) {
        setSelectedOfTable(nullptr);
        return;
    }
    // The outline must still be fed by this object, since the item is compared with this object's
    // own groups and printers below.
    if (outline->dataSource() != this || keepsShownPane())
        return;
    const TMXOutlineItem item = outline->itemAtRow(row);
    if (item == allPrintersItem()) {
        // The overview belongs to no single printer, so the remembered one is cleared before the
        // view is requested.
        setSelectedOfTable(nullptr);
        NotificationCenter::defaultCenter().postNotificationName(
            TMXShell::TMXLoadAllPrintersViewNotification, this);
    } else if (const auto printer = printerForItem(item)) {
        reloadTableView(printer);
    }
}

// Does nothing while a refused leave is pending, so a click that was turned down can't bring up
// Home over the pane with the changes.
void TMXTreeViewController::printerSelectedInTableView(QObject*)
{
    if (!m_isLeaveRefused && m_tableView->selectedRow() >= 1)
        NotificationCenter::defaultCenter().postNotificationName(
            TMXShell::TMXLoadHomeViewNotification, this);
}

// Makes a printer the selected one and starts reading it. What can be shown at once is shown here;
// the rest waits for the worker's answer in showChosenPrinter().
void TMXTreeViewController::reloadTableView(const std::shared_ptr<TMXPrinter>& printer)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!printer || !controller || controller->isTerminating())
        return;
    // Read now and handed to the worker by value: resetTableView() clears the flag right after
    // this method returns, before the worker need have run.
    const bool modeChanged = controller->isModeChanged();
    TMXPrinterFetch fetch(printer, TMXPrinterFetch::Taken::Everything);
    gIsSelectedPrinterChanged = true;
    // The data model is set before anything is displayed, because the panes and
    // getPrinterFeature() take the printer from there.
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    if (!modeChanged)
        TMXPrinterList::sharedPrinterList().markSelectedPrinter(printer);
    setSelectedOfTable(printer);
    // The user has already settled any changes in keepsShownPane(), so the flags start clean for
    // the new printer.
    m_advanceWindowController->mTMXDeviceSettingsView()->resetIsModified();
    m_advanceWindowController->mTMXPCScanSettingsView()->resetIsModified();
    m_advanceWindowController->mTMXPCFaxSettingsView()->resetIsModified();
    m_detailInfoView->mTonerTableView()->reloadData();
    showPrinterWhileFetching(printer);

    // The worker's function captures no pointer to this object. It works on its own fetch and
    // returns that together with the features, so the members are touched by the second function,
    // after the reading is done.
    m_fetch.start(
        m_advanceWindowController->baseDisplayView(),
        [fetch, modeChanged]() mutable {
            Features features = updatedPrinterInformation(fetch, modeChanged);
            return std::make_pair(fetch, features);
        },
        [this](const std::pair<TMXPrinterFetch, Features>& fetched) {
            // The facts read are moved into the printer first; everything shown afterwards reads
            // them from that record.
            fetched.first.takeIn();
            showChosenPrinter(fetched.first.printer(), fetched.second);
        });
}

// Chooses what stands in the window until the device has answered, without asking the device for
// anything.
void TMXTreeViewController::showPrinterWhileFetching(const std::shared_ptr<TMXPrinter>& printer)
{
    // Its header as last read, until its device answers: the Home pane never shows another printer's.
    m_detailInfoView->updatedPrinterInformation(printer);
    // An inactive printer gets the plain view straight away; the worker's result later leads to
    // the same view through isPrinterInactive().
    if (!isActive(printer)) {
        m_detailInfoView->hide();
        m_advanceWindowController->displayView(m_inactivePrinterImageView.get());
        return;
    }
    if (m_advanceWindowController->getSelectedToolBarItemIdentifier() == TMXShell::kHomeItemIdentifier) {
        m_advanceWindowController->removeFromWindow(m_inactivePrinterImageView.get());
        m_advanceWindowController->displayView(m_detailInfoView);
        return;
    }
    // Any other pane still holds the previous printer's settings: the plain pane waits in its place until
    // the chosen printer's features are known and its own pane loads.
    m_advanceWindowController->displayView(m_inactivePrinterImageView.get());
}

// Finishes a choice once the worker is done. The controller is checked again, because the program
// may have begun to quit while the printer was read.
void TMXTreeViewController::showChosenPrinter(const std::shared_ptr<TMXPrinter>& printer,
    const Features& features)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller || controller->isTerminating())
        return;
    // A refresh replaced the printer while it was read: the choice made since shows instead.
    if (!m_allPrinters.contains(printer))
        return;
    // Its own picture in the basic window's strip too, for when that window comes back.
    controller->showStateInStrip(printer);
    // The feature flags must be set before the toolbar and the direct menu are refreshed from them
    // in the next steps.
    applySupportedFeatures(features);
    // Taken before the refresh, which may drop the item of a pane that this printer does not
    // offer.
    const QString chosenPane = m_advanceWindowController->getSelectedToolBarItemIdentifier();
    m_advanceWindowController->refreshToolbarItems(m_isScanPresent, m_isFaxPresent, m_isJobAccPresent,
        m_isScreenPrintPresent, m_isDeviceSettingPresent);
    m_directMenuView->updateDirectMenuAppButtons(m_isScanPresent, m_isFaxPresent);
    // isPrinterInactive() returns true for an active printer, so this branch is the inactive case.
    // It has put up the plain view by then.
    if (!isPrinterInactive(printer)) {
        // A switched-off printer offers no pane, yet the user's choice of one stays for the next printer.
        m_advanceWindowController->setSelectedItemIdentifier(chosenPane);
        return;
    }
    // A pane this printer does not offer has left the toolbar: Home shows in its place.
    QAction* item = m_advanceWindowController->selectedToolbarItem();
    if (!item)
        item = m_advanceWindowController->itemForItemIdentifier(
            m_advanceWindowController->mMainWindowToolbar(), TMXShell::kHomeItemIdentifier, true);
    m_advanceWindowController->toolbarSelectionDidChange(item);
}

// isHidden() tells an explicit hide() from a window that is merely not on screen yet, so the
// answer is right before the window is first shown.
QWidget* TMXTreeViewController::shownPresentation() const
{
    if (m_tableView->isHidden())
        return m_outLineView;
    return m_tableView;
}

// The same printer has different rows in the two views: the list's row is its array index, while
// the tree also counts group rows and has no row for a printer in a collapsed group. Don't carry a
// row from one view to the other.
int TMXTreeViewController::rowOfPrinterInShownPresentation(const std::shared_ptr<TMXPrinter>& printer) const
{
    if (shownPresentation() == m_outLineView)
        return m_outLineView->rowForItem(printer.get());
    return int(TableViewExtension::rowForItem(m_allPrinters, printer));
}

void TMXTreeViewController::selectRowOfShownPresentation(int row)
{
    if (shownPresentation() == m_outLineView)
        m_outLineView->selectRowIndexes(row, true);
    else
        m_tableView->selectRowIndexes(row, true);
}

// Runs the shown view's handler by hand, for selections made by code. Select the row first: the
// handler reads it from the view.
void TMXTreeViewController::runSelectionHandler()
{
    if (shownPresentation() == m_outLineView)
        outlineViewSelectionDidChange(m_outLineView);
    else
        tableViewSelectionDidChange(m_tableView);
}

void TMXTreeViewController::reloadShownPresentation()
{
    if (shownPresentation() == m_outLineView)
        m_outLineView->reloadData();
    else
        m_tableView->reloadData();
}

// Gives -1 when no printer is selected or when the selected one has no row in the shown view.
int TMXTreeViewController::getSelectedRowOfTable() const
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    return printer ? rowOfPrinterInShownPresentation(printer) : -1;
}

// Swaps tree and list and carries the remembered printer over as a selection. No handler is run,
// so the device is not read again.
void TMXTreeViewController::setViewType(int viewType)
{
    if (viewType == TMXShell::kViewTypeTree) {
        m_tableView->hide();
        m_outLineView->show();
        // The tree is opened in full once, at its first showing; after that the groups the user
        // has closed stay closed.
        if (m_isExpansionNeeded) {
            m_outLineView->expandItem(allPrintersItem(), true);
            m_isExpansionNeeded = false;
        }
        if (m_selectedOfTable)
            m_outLineView->selectRowIndexes(m_outLineView->rowForItem(m_selectedOfTable.get()), true);
        else
            m_outLineView->deselectAll();
        return;
    }
    m_tableView->show();
    m_outLineView->hide();
    // indexOf() gives -1 if the remembered printer is not in the present array.
    if (m_selectedOfTable)
        m_tableView->selectRowIndexes(int(m_allPrinters.indexOf(m_selectedOfTable)), true);
    else
        m_tableView->deselectAll();
}

// Brings the window up with a fitting choice: the selected printer first, then the proxy printer
// if a proxy address is set, and otherwise row 0.
void TMXTreeViewController::resetTableView()
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller)
        return;
    if (TMXPrinterList::sharedPrinterList().printerList().isEmpty()) {
        loadNoInformationView(nullptr);
        // No choice of the other window to keep: the next choice is one of this window's own.
        controller->setIsModeChanged(false);
        return;
    }
    int row = 0;
    if (!controller->sProxyPrinterDeviceURI().isEmpty()) {
        row = getSelectedRowOfTable();
        // The selected printer has no row here, so the proxy printer is tried; if that is not
        // known either, the first row is used.
        if (row < 0) {
            const auto proxy = controller->selectedProxyPrinter(controller->sProxyPrinterDeviceURI());
            row = proxy ? rowOfPrinterInShownPresentation(proxy) : 0;
        }
    } else if (const auto selected = TMXDataModel::sharedDataModel().selectedPrinter()) {
        row = rowOfPrinterInShownPresentation(selected);
    }
    selectRowOfShownPresentation(row);
    // A selection by code reaches no handler: the choice runs once here, on the first bringing-up too.
    m_isFirstLaunch = false;
    runSelectionHandler();
    // Cleared after the handler has run, because reloadTableView() reads this flag to decide
    // whether the capability document may be reused.
    controller->setIsModeChanged(false);
}

// Chooses a printer from code as if the user had picked it. A null printer, or one from an array
// since replaced, is ignored.
void TMXTreeViewController::choosePrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    if (!printer || !m_allPrinters.contains(printer))
        return;
    if (shownPresentation() == m_outLineView && rowOfPrinterInShownPresentation(printer) < 0) {
        // A printer in a collapsed group has no row to select. The outer group is opened first,
        // since the inner one is a row inside it.
        m_outLineView->expandItem(allPrintersItem(), false);
        m_outLineView->expandItem(isActive(printer) ? activePrintersItem() : inactivePrintersItem(), false);
    }
    selectRowOfShownPresentation(rowOfPrinterInShownPresentation(printer));
    runSelectionHandler();
}

// Returns true when the printer is active, whatever the name suggests, and changes the view on the
// way: an active printer gets its detail view back, an inactive or null one gets the plain view
// and disabled menu buttons. Don't call it as a mere query.
bool TMXTreeViewController::isPrinterInactive(const std::shared_ptr<TMXPrinter>& printer)
{
    const bool active = isActive(printer);
    if (active) {
        m_advanceWindowController->removeFromWindow(m_inactivePrinterImageView.get());
        m_detailInfoView->show();
    } else {
        m_detailInfoView->hide();
        m_advanceWindowController->displayView(m_inactivePrinterImageView.get());
        TMXPrinterList::sharedPrinterList().markSelectedPrinter(printer);
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        m_advanceWindowController->refreshToolbarItems(m_isScanPresent, m_isFaxPresent, m_isJobAccPresent,
            m_isScreenPrintPresent, m_isDeviceSettingPresent);
        m_directMenuView->disableAllDirectMenuAppButtons();
    }
    // The rows are redrawn because the state just read may have changed the printer's picture.
    reloadShownPresentation();
    return active;
}

// Puts up the plain view and makes the given printer the selected one. With null, as for an empty
// printer list, nothing stays selected.
void TMXTreeViewController::loadNoInformationView(const std::shared_ptr<TMXPrinter>& printer)
{
    m_detailInfoView->hide();
    // Takes the detail view's size so that the plain view fills the same place.
    m_inactivePrinterImageView->resize(m_detailInfoView->size());
    m_advanceWindowController->displayView(m_inactivePrinterImageView.get());
    // Only an inactive printer or none comes here: the list's selection does no device work for them.
    TMXPrinterList::sharedPrinterList().markSelectedPrinter(printer);
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    setSelectedOfTable(printer);
    m_directMenuView->disableAllDirectMenuAppButtons();
}

// Redraws all tables with the data at hand and puts the list's selection on the first row; the
// array itself is not renewed.
void TMXTreeViewController::removeProgressIndicator()
{
    m_outLineView->reloadData();
    m_tableView->reloadData();
    m_allPrintersTable->reloadData();
    m_detailInfoView->mTonerTableView()->reloadData();
    m_tableView->selectRowIndexes(0, false);
}

// Features of the chosen printer and the shown pane.

TMXTreeViewController::Features TMXTreeViewController::updatedPrinterInformation(
    TMXPrinterFetch& fetch, bool modeChanged)
{
    fetch.readState();
    Features features;
    features.printer = fetch.printer();
    TMXPrinter* printer = fetch.copy().get();
    // Without a copy there is nothing to read; the features keep their default values.
    if (!printer)
        return features;
    const bool refreshed = fetch.refreshForChoice(modeChanged);
    // No refresh means the printer comes straight from a switch of windows, so its stored document
    // is used again.
    findSupportedFeatures(*printer, !refreshed, features);
    if (printer->printerInfo())
        printer->printerInfo()->setJobAccountPresent(features.jobAccounting);
    return features;
}

// Fills the features from what the device reports. Each early return leaves the remaining features
// at their defaults, so the order of the steps decides what a partly reachable printer still
// offers.
void TMXTreeViewController::findSupportedFeatures(TMXPrinter& printer, bool reuseDocument, Features& features)
{
    if (!printer.printerInfo())
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    // A null model name means the settings were not read yet; one attempt is made, and if the name
    // is still null no feature is looked for.
    if (info.modelName().isNull())
        TMXPrinterList::updateSettingsForPrinter(printer);
    if (info.modelName().isNull())
        return;
    const QString address = info.primaryIPAddress();
    if (address.isEmpty())
        return;

    TMXFeatureServices& services = TMXFeatureServices::instance();
    const bool usb = isUSBAddress(address);
    QByteArray document;
    if (usb) {
        // Without both USB ids the device can't be asked, so just the device settings are offered.
        if (info.VID() == -1 || info.PID() == -1) {
            features.deviceSettings = true;
            return;
        }
        features.jobAccounting = services.isJACEnabledUSBDevice(info.VID(), info.PID(), info.serialNumber());
    } else {
        features.jobAccounting = services.isJACEnabledNwDevice(address);
    }
    // Right after a switch of modes the document the other window read is still good.
    if (reuseDocument) {
        document = info.capXMLData();
    } else {
        // The old document is removed before the query, so it can't be taken for this printer's
        // answer while the device is being asked.
        info.setCapXMLData(QByteArray());
        document = usb ? TMXUSBIOManager::getCapXml(info.VID(), info.PID(), info.serialNumber())
                       : TMXCapXMLDownloader::getCapXml(address);
        info.setCapXMLData(document);
    }
    // Asked for before the document is tested, so a USB printer keeps this feature even when its
    // capability document can't be read.
    if (usb)
        features.screenPrint = checkIfScreenPrintPresent(printer);
    // With no document the device settings are still offered. Scan and fax are not, because
    // applySupportedFeatures() looks for them in the document.
    if (document.isNull()) {
        SystemLog::write(TMXShell::kNoCapabilityLogLine);
        features.deviceSettings = true;
        return;
    }
    writeCapabilityCopy(document);
    features.capXMLData = document;
    features.network = !usb;

    const TMXXmlNode psu = TMXXmlParser::getElementForPath(TMXShell::kPSUCapabilityPath, document);
    // A document without this element says nothing about device settings, so they are offered; if
    // the element is there, it must list the printer's kind of connection.
    if (psu.isNull()) {
        features.deviceSettings = true;
    } else if (printer.deviceConfig() && printer.deviceConfig()->isUSB()) {
        features.deviceSettings = !psu.childElements(TMXShell::kPSUUSBElement).isEmpty();
    } else {
        const QList<TMXXmlNode> network = psu.childElements(TMXShell::kPSUNetworkElement);
        features.deviceSettings = !network.isEmpty();
        // The link flag comes from the first network element and needs exactly "TRUE"; "true" or a
        // missing attribute counts as no link.
        features.webServiceLink = !network.isEmpty()
            && network.first().attributes().value(TMXShell::kMWSLinkAttribute) == QLatin1String("TRUE");
    }
}

// Turns the worker's findings into the members the toolbar and the pane decisions use. It asks the
// scan and fax panes, which are widgets, and so is kept out of the worker's part.
void TMXTreeViewController::applySupportedFeatures(const Features& features)
{
    // A refresh may have replaced the printer while it was read: what was found for it no longer counts.
    if (features.printer && !m_allPrinters.contains(features.printer))
        return;
    bool scan = false;
    bool fax = false;
    if (!features.capXMLData.isNull()) {
        scan = m_advanceWindowController->mTMXPCScanSettingsView()->isScanPresent(
            features.capXMLData, features.network);
        fax = m_advanceWindowController->mTMXPCFaxSettingsView()->isFaxPresent(
            features.capXMLData, features.network);
        // The scan pane is handed the document when either feature is present, so a printer with
        // fax alone also passes it on.
        if (scan || fax)
            m_advanceWindowController->mTMXPCScanSettingsView()->setCapXMLData(features.capXMLData);
    }
    // All six flags are written together, so none is left over from the printer before.
    m_isScanPresent = scan;
    m_isFaxPresent = fax;
    m_isJobAccPresent = features.jobAccounting;
    m_isScreenPrintPresent = features.screenPrint;
    m_isDeviceSettingPresent = features.deviceSettings;
    m_isMWSLinkPresent = features.webServiceLink;
}

// Looks for the screen print word in the device's extended command. Missing configuration, support
// or info, or a null command, means the feature is absent.
bool TMXTreeViewController::checkIfScreenPrintPresent(const TMXPrinter& printer)
{
    if (!printer.deviceConfig() || !printer.deviceConfig()->isTMXSupported() || !printer.printerInfo())
        return false;
    const QString command
        = TMXUSBIOManager::getExtCommandForSerialNumber(printer.printerInfo()->serialNumber());
    return !command.isNull() && command.contains(TMXShell::kScreenPrintCommandWord);
}

// Tells why the chosen pane can or can't be shown. The first reason that applies wins, and Home
// needs nothing more than an active printer. The checks it calls also switch views and take down a
// message pane.
int TMXTreeViewController::getPrinterFeature()
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer)
        return kNoPrinter;
    if (!isPrinterInactive(printer))
        return kPrinterInactive;
    if (m_advanceWindowController->getSelectedToolBarItemIdentifier() == TMXShell::kHomeItemIdentifier)
        return kShowPane;
    if (!isPrinterSupportsTMX(printer))
        return kTMXNotSupported;
    if (printer->printerInfo()
        && TMXApplicationData::isPrinterRestricted(printer->printerInfo()->modelName()))
        return kRestrictedModel;
    if (m_isMWSLinkPresent)
        return kWebServiceSettings;
    return kShowPane;
}

// Takes down any message pane before answering, so a message for the previous printer can't
// outlive the check.
bool TMXTreeViewController::isPrinterSupportsTMX(const std::shared_ptr<TMXPrinter>& printer)
{
    removeMessagePane();
    return printer && printer->deviceConfig() && printer->deviceConfig()->isTMXSupported();
}

// Makes nearly the same decision as getPrinterFeature(), but puts up the matching message pane
// itself. False means that the caller's pane must not be loaded.
bool TMXTreeViewController::shouldPrinterChangeView()
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer || !isActive(printer))
        return false;
    // Answered before the support check, so Home is allowed even for a printer that the settings
    // panes don't support.
    if (m_advanceWindowController->getSelectedToolBarItemIdentifier() == TMXShell::kHomeItemIdentifier)
        return true;
    if (!isPrinterSupportsTMX(printer))
        return false;
    if (printer->printerInfo()
        && TMXApplicationData::isPrinterRestricted(printer->printerInfo()->modelName())) {
        addTMXNotSupportedView(false, printer, TMXShell::kLinkToProgramImage, TMXShell::kLinkToProgramButton,
            TMXShell::kNotSupportedMessage, TMXShell::kNotSupportedLinkMessage, m_tmxUnSupportedView);
        return false;
    }
    // These settings are reached through the device's web service, so a pane with a button to it
    // takes the place of the settings pane.
    if (m_isMWSLinkPresent) {
        addTMXNotSupportedView(false, printer, TMXShell::kInfoImage, TMXShell::kMeridoxWebServiceButton,
            TMXShell::kMeridoxWebServiceShortMessage, TMXShell::kMeridoxWebServiceLinkMessage,
            m_tmxUnSupportedView);
        return false;
    }
    return true;
}

// Reads paper and toner into a copy on the worker and then moves them into the shared record, so
// the panes never see a half-read printer.
void TMXTreeViewController::refreshSelectedPrinterOnWorker(std::function<void()> then)
{
    const std::shared_ptr<TMXPrinter> printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    const std::shared_ptr<TMXPrinter> copy = printer ? printer->copyForRefresh() : nullptr;
    m_fetch.start(
        m_advanceWindowController->baseDisplayView(),
        [copy] {
            if (copy) {
                TMXPrinterList::updatePaperInfoForPrinter(*copy);
                TMXPrinterList::updateTonerForPrinter(*copy);
            }
        },
        [printer, copy, then = std::move(then)] {
            if (printer)
                printer->takeRefreshedFacts(*copy);
            // Runs even when no printer is selected, so a caller waiting for the refresh is not
            // left hanging.
            then();
        });
}

// Loads the pane of the selected toolbar item. Home refreshes the printer first; scan and fax ask
// the outside service and start a watch for its reply.
void TMXTreeViewController::reloadInformationForPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    if (!controller)
        return;
    const QString item = m_advanceWindowController->getSelectedToolBarItemIdentifier();
    if (item == TMXShell::kHomeItemIdentifier) {
        removeMessagePane();
        // Paper and toner are read again, off the main thread, before the pane shows them.
        if (controller->isModeChanged()) {
            m_detailInfoView->updatedPrinterInformation(printer);
            return;
        }
        // The refresh ends later, so the controller is asked for again there: the program may be
        // quitting by then.
        refreshSelectedPrinterOnWorker([this, printer] {
            const TMXAppController* shared = TMXAppController::sharedAppController();
            if (shared && !shared->isTerminating())
                m_detailInfoView->updatedPrinterInformation(printer);
        });
    } else if (item == TMXShell::kPCScanSettingsItemIdentifier) {
        TMXScanPane* scan = m_advanceWindowController->mTMXPCScanSettingsView();
        if (scan->shouldShowGuideScreen()) {
            // The empty button text means no button is made, so the guide screen is a picture with
            // a message.
            addTMXNotSupportedView(false, TMXDataModel::sharedDataModel().selectedPrinter(),
                TMXShell::kLinkToProgramImage, QString(), translated(TMXShell::kGuideScreenMessage),
                QString(), m_tmxUnSupportedView);
            return;
        }
        scan->loadAllScanSettings();
        controller->notifyDeamon(TMXShell::kGetScanSettingCommand, QString(), QVariant());
        // The watch starts after the request has gone out, and it is told which pane is waiting.
        startTimeOutThread(scan);
    } else if (item == TMXShell::kPCFaxSettingsItemIdentifier) {
        if (m_advanceWindowController->mTMXPCFaxSettingsView()->shouldShowGuideScreen()) {
            addTMXNotSupportedView(false, TMXDataModel::sharedDataModel().selectedPrinter(),
                TMXShell::kLinkToProgramImage, QString(), translated(TMXShell::kGuideScreenMessage),
                QString(), m_tmxUnSupportedView);
            return;
        }
        controller->notifyDeamon(TMXShell::kGetFaxSettingCommand, QString(), QVariant());
        startTimeOutThread(m_advanceWindowController->mTMXPCFaxSettingsView());
    } else if (item == TMXShell::kDeviceSettingsItemIdentifier) {
        m_advanceWindowController->upDateDeviceSettingView();
    } else if (item == TMXShell::kScreePrintItemIdentifier) {
        // The pane's request starts the one reply watch of this request itself.
        m_advanceWindowController->screenPrintView()->notifyScreenPrintMonitor(
            TMXShell::kGetScrPrtSettingCommand, QString(), QVariant());
    }
}

// Does nothing when no message pane exists, so it can be called freely before any pane is shown.
void TMXTreeViewController::removeMessagePane()
{
    if (!m_tmxUnSupportedView)
        return;
    m_advanceWindowController->removeFromWindow(m_tmxUnSupportedView);
    // deleteLater() waits for the event loop, so a pane still handling an event, such as a click
    // on its own button, is not destroyed under it. The pointer is cleared at once so that a
    // second call doesn't remove the pane again.
    m_tmxUnSupportedView->deleteLater();
    m_tmxUnSupportedView.clear();
}

// Builds a new message pane and displays it. The last parameter is unnamed and ignored: the pane
// is kept in m_tmxUnSupportedView. A true skip leaves everything as it is.
void TMXTreeViewController::addTMXNotSupportedView(bool skip, const std::shared_ptr<TMXPrinter>& printer,
    const QString& buttonImageName, const QString& buttonMessage, const QString& messageToUser,
    const QString& programLinkMessage, QWidget*)
{
    if (skip)
        return;
    // Each message pane replaces the one before.
    removeMessagePane();
    auto* pane = new ClipView;
    pane->setObjectName(QStringLiteral("tmxUnSupportedView"));
    pane->setBackgroundColor(PaletteColors::contentBackground());
    // The size must be set before the contents are added, as the picture's margins are recorded
    // against it.
    pane->resize(m_detailInfoView->size());
    // The filter is a child of the pane and is destroyed with it.
    pane->installEventFilter(new FlexibleMargins(pane));
    m_tmxUnSupportedView = pane;
    // Without a printer or its info this is false, which leaves out the link text and disables the
    // button.
    const bool network
        = printer && printer->printerInfo() && !isUSBAddress(printer->printerInfo()->primaryIPAddress());
    addInformationSubviews(network, buttonImageName, buttonMessage, messageToUser, programLinkMessage, pane);
    m_advanceWindowController->displayView(pane);
}

// Stacks picture, message, link and button from the top down, in coordinates that rise from the
// lower-left corner. Each part's place depends on the measured height of the one above it.
void TMXTreeViewController::addInformationSubviews(bool isNetwork, const QString& buttonImageName,
    const QString& buttonMessage, const QString& messageToUser, const QString& programLinkMessage,
    ClipView* parentView)
{
    const QSizeF paneSize = parentView->size();
    const QPixmap picture = NamedImage::imageNamed(buttonImageName);
    auto* image = new QLabel(parentView);
    image->setObjectName(QStringLiteral("messageImage"));
    image->setPixmap(picture);
    const QRectF imageFrame(kMessageImageX, kMessageImageY, picture.width(), picture.height());
    parentView->addSubview(image, imageFrame);
    // The order of these six values is the one FlexibleMargins reads by index; change both
    // together.
    image->setProperty(kFlexibleMarginsProperty,
        QVariantList {imageFrame.x(), imageFrame.y(), imageFrame.width(), imageFrame.height(),
            paneSize.width(), paneSize.height()});

    // Looked up twice in the application's own texts, not in the language tables.
    auto* message = messageField(bundleString(bundleString(messageToUser)), parentView);
    message->setObjectName(QStringLiteral("messageToUser"));
    QRectF messageFrame(kMessageX, kMessageY, kMessageWidth, kMessageLineHeight);
    const qreal messageHeight = getRequiredSizeForTextField(message).height();
    // The message grows downwards from a fixed top edge. At height 60 its y is 370 - 60 + 20 =
    // 330, so its top stays at 390, just as for a single line of 20.
    if (messageHeight != 0)
        messageFrame = QRectF(
            kMessageX, kMessageY - messageHeight + kMessageLineHeight, kMessageWidth, messageHeight);
    parentView->addSubview(message, messageFrame);

    // The point the button is measured from when there is no link: 370 - 60 = 310 for a message 60
    // high.
    qreal baseline = kMessageY - messageFrame.height();
    if (isNetwork) {
        auto* link = messageField(translated(programLinkMessage), parentView);
        link->setObjectName(QStringLiteral("programLinkMessage"));
        const qreal top = std::trunc(kMessageY - messageFrame.height() + kLinkGap);
        QRectF linkFrame(kMessageX, top, kMessageWidth, kMessageLineHeight);
        const qreal linkHeight = getRequiredSizeForTextField(link).height();
        // The link hangs below the message. After a message 60 high, top is 370 - 60 + 5 = 315; a
        // link 20 high gets y 315 - 20 + 10 = 305, and the button is then measured from 315 - 20 =
        // 295.
        if (linkHeight != 0)
            linkFrame = QRectF(kMessageX, top - linkHeight + kLinkRise, kMessageWidth, linkHeight);
        parentView->addSubview(link, linkFrame);
        baseline = top - linkFrame.height();
    }
    if (!buttonMessage.isEmpty()) {
        auto* button = new TMXButton(translated(buttonMessage), parentView);
        button->setObjectName(QStringLiteral("linkToProgramButton"));
        // For a printer without a network address the button is shown but can't be pressed, since
        // its page is reached over the network.
        button->setEnabled(isNetwork);
        connect(button, &TMXButton::clicked, this, [this, button] { linkToProgram(button); });
        // With the baseline at 295 the button's y is 295 - 56 = 239; without a link, at 310, it is
        // 254.
        parentView->addSubview(
            button, QRectF(kButtonX, baseline - kButtonDrop, kButtonWidth, kButtonHeight));
    }
}

// Measures the wrapped text at the field's present width, so the width must be set beforehand. A
// null field gives an invalid size.
QSize TMXTreeViewController::getRequiredSizeForTextField(const QLabel* field)
{
    if (!field)
        return {};
    // An empty field still takes one line, as the platform's cells measured it.
    const int height
        = field->text().isEmpty() ? field->fontMetrics().height() : field->heightForWidth(field->width());
    return QSize(field->width(), height);
}

void TMXTreeViewController::linkToProgram(TMXButton* sender)
{
    // launchDirectMenuApp() is handed just the button, so the tag that says what to open has to be
    // on it before the call.
    sender->setTag(TMXShell::kWebServiceTag);
    m_directMenuView->launchDirectMenuApp(sender);
}

// The outside services' replies.

void TMXTreeViewController::startTimeOutThread(QWidget* pane)
{
    // The wait for a reply is kept in the shared router, not here, so this and the calls below act
    // on one state for everyone who uses that router.
    TMXShellServices::instance().serviceReplyRouter().startTimeOutThread(pane);
}

void TMXTreeViewController::showCommunicationError()
{
    TMXShellServices::instance().serviceReplyRouter().showCommunicationError();
}

bool TMXTreeViewController::isDaemonNotificationReceived() const
{
    return TMXShellServices::instance().serviceReplyRouter().isDaemonNotificationReceived();
}

void TMXTreeViewController::setIsDaemonNotificationReceived(bool received)
{
    TMXShellServices::instance().serviceReplyRouter().setIsDaemonNotificationReceived(received);
}

void TMXTreeViewController::notificationReceiver(const DistributedNotification& notification)
{
    TMXShellServices::instance().serviceReplyRouter().notificationReceiver(notification);
}
