/*
 * Drives the order window: it lists the active printers, sorts them, reads the toner of the chosen
 * one and opens the order link. Selecting a row leads through tableViewSelectionDidChange() to a
 * background refresh, whose end stores m_printerInfo and reloads the supplies table; the table
 * then pulls its rows from this object as its data source. Device reads work on copies of the
 * printers, and the results are taken over in the completion callbacks. loadInitials() has to run
 * with each showing, because windowWillClose() drops the level bars and the supplies table's data
 * source.
 */
#include "app/windows/TMXOrderSupplyWindowController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXOrderSupplyWindow.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerOrderLink.h"
#include "app/windows/TMXTonerTableCells.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXTonerInfo.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/WorkerTask.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>
#include <vector>

using NSObjectLocalizationExtension::localizedStrings;

namespace {

// Number of bars made for the supplies table; a row past the fourth gets no bar.
constexpr int kLevelViews = 4;
using TMXShell::kNotAvailable;
// Must equal the column identifier given in TMXOrderSupplyWindow::buildPrinterList().
const QString kPrinterListColumn = QStringLiteral("PrinterList");

QString translated(const QString& key)
{
    return TMXShellServices::translated(key);
}

} // namespace

TMXOrderSupplyWindowController& TMXOrderSupplyWindowController::sharedOrdeSupplyWindowController()
{
    // Never deleted: the window and its controller stay until the process ends.
    static auto* const controller = new TMXOrderSupplyWindowController;
    return *controller;
}

TMXOrderSupplyWindowController::TMXOrderSupplyWindowController(QObject* parent)
    : QObject(parent), m_window(std::make_unique<TMXOrderSupplyWindow>()), m_tonerRefresh(this)
{
    TMXOrderSupplyWindow* window = m_window.get();
    window->mPrinterTable->setDataSource(this);
    connect(window->mPrinterTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    connect(window->sortPopupButton, &QComboBox::activated, this,
        [this] { popUpButtonSelectionDidChange(m_window->sortPopupButton); });
    connect(window->cancelButton, &QPushButton::clicked, this,
        [this] { performCancel(m_window->cancelButton); });
    connect(window->orderButton, &QPushButton::clicked, this, [this] { performAdd(m_window->orderButton); });
    // Cancel, Escape and the title bar all end in finished, so the cleanup hangs on this signal
    // and not on the Cancel button.
    connect(window, &QDialog::finished, this, [this] { windowWillClose(); });
    awakeFromNib();
}

TMXOrderSupplyWindowController::~TMXOrderSupplyWindowController()
{
    // The window is a member and outlives this body, so its signals and table queries are cut off
    // first; they could otherwise reach a controller already being destroyed. The selection model
    // is a sender of its own and needs its own disconnect.
    disconnect(m_window.get(), nullptr, this, nullptr);
    m_window->mPrinterTable->selectionModel()->disconnect(this);
    m_window->mSuppliesInfoTable->setDataSource(nullptr);
    m_window->mPrinterTable->setDataSource(nullptr);
}

void TMXOrderSupplyWindowController::awakeFromNib()
{
    m_window->mSuppliesInfoTable->setAllowsEmptySelection(true);
    // While this is set, a sort does not fetch toner; the first selection that comes through
    // clears it.
    m_isFirstLaunch = true;
    loadInitials();
    initializeLocalization();
}

void TMXOrderSupplyWindowController::initializeLocalization()
{
    TMXOrderSupplyWindow* window = m_window.get();
    for (QObject* object : std::initializer_list<QObject*> {window->sortPopupButton, window->filterLabel,
             window->deviceImageLabel, window->deviceNameLabel, window->tonerLabel, window->tonerIDLabel,
             window->cancelButton, window->orderButton, window->mPrinterTable, window})
        localizedStrings(object);
    // Translated apart from the others because the text gets a prefix: the lookup needs the bare
    // text, and the label then reads "* % " followed by the translation. A second call would look
    // up the prefixed text.
    window->percentageLabel->setText(QStringLiteral("* % ") + translated(window->percentageLabel->text()));
}

void TMXOrderSupplyWindowController::showWindow(QObject*)
{
    TMXOrderSupplyWindow* window = m_window.get();
    // With 1920 x 1040 available at the origin, (959, 519) - (379, 214) puts the window's corner
    // at (580, 305).
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    // Application-modal without a nested run: the rest of the application stays blocked until Cancel. Shown
    // first, so the progress of the first refresh is seen on it.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    loadInitials();
}

void TMXOrderSupplyWindowController::loadInitials()
{
    TMXOrderSupplyWindow* window = m_window.get();
    window->mSuppliesInfoTable->setDataSource(this);
    populateActivePrinterArray();
    window->sortPopupButton->setEnabled(m_activePrinters.size() > 1);

    // The constructor loads once and the first showing loads again with no close between, so bars
    // may still exist here; they are replaced, not added to.
    qDeleteAll(m_levelViewArray);
    m_levelViewArray.clear();
    for (int row = 0; row < kLevelViews; ++row) {
        auto* bar = new TMXTonerInformationView(window->mSuppliesInfoTable->viewport());
        bar->setObjectName(QStringLiteral("orderLevelView%1").arg(row));
        // The percentage has a column of its own here.
        bar->tonerPercentageField()->hide();
        bar->hide();
        m_levelViewArray.append(bar);
    }

    const std::shared_ptr<TMXPrinter> shown = TMXPrinterList::sharedPrinterList().selectedPrinter();
    showPrinterImage(shown && shown->printerInfo() ? shown->printerInfo()->printerImagePath() : QString());

    window->mSuppliesInfoTable->reloadData();
    window->mSuppliesInfoTable->clearSelection();

    // Every opening starts sorted by name.
    m_sortTag = kNoSort;
    // Setting the index in code does not emit activated, so the handler is called directly;
    // kNoSort keeps it from returning early as already sorted.
    window->sortPopupButton->setCurrentIndex(kSortByName);
    popUpButtonSelectionDidChange(window->sortPopupButton);
    // Once m_isFirstLaunch is cleared, the sort above has already selected and fetched the first
    // printer and this does nothing; on the first load it makes the selection.
    selectFirstPrinter(false);
}

void TMXOrderSupplyWindowController::populateActivePrinterArray()
{
    TMXPrinterArray active;
    for (const auto& printer : TMXPrinterList::sharedPrinterList().printerList())
        if (printer && printer->printerInfo() && printer->printerInfo()->isPrinterActive())
            active.append(printer);
    setActivePrinters(active);
}

void TMXOrderSupplyWindowController::popUpButtonSelectionDidChange(QComboBox* popUp)
{
    const int index = popUp->currentIndex();
    if (index == m_sortTag)
        return;
    if (index == kSortByTonerLevel) {
        // Every printer's toner is read from its device: on a worker, with progress on the printer list.
        // The devices are read into copies, made here: the tables draw from the printers meanwhile.
        TMXPrinterArray copies;
        // Copies keep the positions of their originals: sortArrayByTonerInfo() pairs the two lists
        // by index.
        for (const auto& printer : m_activePrinters)
            copies.append(printer->copyForRefresh());
        WorkerTask::start(
            this, m_window->mPrinterTable,
            [printers = m_activePrinters, copies, index] {
                // Runs on the worker: the originals are only carried along by pointer, and the
                // device reads go to the copies.
                return sortArrayByTonerInfo(printers, copies);
            },
            [this, index](const TMXPrinterArray& sorted) { sortingDidEnd(sorted, index); });
    } else {
        // Sorting by name reads nothing from the devices.
        sortingDidEnd(performSorting(m_activePrinters, index), index);
    }
    m_window->mPrinterTable->reloadData();
    // Skipped until a first selection has been made; loadInitials() makes that one itself.
    if (!m_isFirstLaunch)
        selectFirstPrinter(true);
}

TMXPrinterArray TMXOrderSupplyWindowController::performSorting(const TMXPrinterArray& printers, int index)
{
    TMXPrinterArray sorted = printers;
    // Stable, so printers of equal name keep their order so far. Any other index returns the array
    // as it came.
    if (index == kSortByName)
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const auto& first, const auto& second) { return sortArrayByName(*first, *second) < 0; });
    return sorted;
}

void TMXOrderSupplyWindowController::sortingDidEnd(const TMXPrinterArray& sorted, int index)
{
    if (index == kSortByName || index == kSortByTonerLevel) {
        setActivePrinters(sorted);
        m_sortTag = index;
    }
    updateUI(m_window->mPrinterTable);
}

int TMXOrderSupplyWindowController::sortArrayByName(const TMXPrinter& first, const TMXPrinter& second)
{
    // Upper case comes before lower case: "Zebra" (Z is 90) sorts ahead of "alpha" (a is 97).
    const int order = QString::compare(first.printerName(), second.printerName(), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TMXPrinterArray TMXOrderSupplyWindowController::sortArrayByTonerInfo(
    const TMXPrinterArray& printers, const TMXPrinterArray& copies)
{
    // Each printer is read once, before the sort: a comparison that read the devices could see a level
    // change half-way and break the order's consistency.
    std::vector<std::pair<int, std::shared_ptr<TMXPrinter>>> levels;
    levels.reserve(size_t(printers.size()));
    // The shorter list ends the pairing. The level comes from the copy but the printer kept is the
    // original, so the result holds the shared objects that the tables draw from.
    for (qsizetype i = 0; i < printers.size() && i < copies.size(); ++i)
        levels.emplace_back(calculateAverageTonerPercentage(fetchTonerDetailsForPrinter(*copies.at(i))),
                            printers.at(i));
    // Lowest average first: levels 50, 20, 50 for A, B, C give B, A, C, with A ahead of C because
    // equal levels keep their order.
    std::stable_sort(levels.begin(), levels.end(),
        [](const auto& first, const auto& second) { return first.first < second.first; });
    TMXPrinterArray sorted;
    for (const auto& entry : levels)
        sorted.append(entry.second);
    return sorted;
}

void TMXOrderSupplyWindowController::tableViewSelectionDidChange()
{
    // The selection can be empty, or its row can lie past the end of a list that has shrunk; both
    // leave the present printer shown.
    const QModelIndexList rows = m_window->mPrinterTable->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_activePrinters.size())
        return;
    const std::shared_ptr<TMXPrinter> printer = m_activePrinters.at(rows.first().row());
    // Set before the reload, since the supplies table's next row count reads it and answers zero:
    // the old printer's toner is cleared away while the new one is read.
    gIsSelectedPrinterChanged = true;
    m_window->mSuppliesInfoTable->reloadData();
    startTonerRefresh(printer);
    m_isFirstLaunch = false;
}

void TMXOrderSupplyWindowController::startTonerRefresh(const std::shared_ptr<TMXPrinter>& printer)
{
    // The printer asked for last is still being read: that answer is the one asked for again.
    if (m_tonerRefresh.isBusy() && m_tonerRefreshPrinter == printer)
        return;
    m_tonerRefreshPrinter = printer;
    // The worker refreshes a copy, which the printer then takes in: the tables draw from the printer meanwhile.
    const std::shared_ptr<TMXPrinter> copy = printer->copyForRefresh();
    m_tonerRefresh.start(
        m_window->mSuppliesInfoTable, [copy] { updatePrinterInfo(copy); },
        [this, printer, copy] {
            printer->takeRefreshedFacts(*copy);
            tonerRefreshDidEnd(printer);
        });
}

void TMXOrderSupplyWindowController::updatePrinterInfo(const std::shared_ptr<TMXPrinter>& printer)
{
    // Called on the worker, hence static and given a copy: it must not touch the controller or a
    // printer the tables draw from.
    TMXPrinterList::updateTonerForPrinter(*printer);
}

void TMXOrderSupplyWindowController::tonerRefreshDidEnd(const std::shared_ptr<TMXPrinter>& printer)
{
    setPrinterInfo(printer->printerInfo());
    updateUI(m_window->mSuppliesInfoTable);
}

void TMXOrderSupplyWindowController::updateUI(TMXTableView* table)
{
    TMXOrderSupplyWindow* window = m_window.get();
    if (table == window->mSuppliesInfoTable) {
        if (m_printerInfo && !m_printerInfo->modelName().isEmpty())
            window->mModelName->setText(m_printerInfo->modelName());
        table->reloadData();
    } else if (table == window->mPrinterTable) {
        table->reloadData();
        window->mModelName->setText(QStringLiteral(""));
    }
    showPrinterImage(m_printerInfo ? m_printerInfo->printerImagePath() : QString());
}

void TMXOrderSupplyWindowController::showPrinterImage(const QString& path)
{
    QLabel* view = m_window->mPrinterImage;
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (picture.isNull() || m_activePrinters.isEmpty()) {
        view->hide();
        return;
    }
    const QSize box = view->size();
    // Only shrinks. In the 150 x 112 box a picture of 300 x 200 becomes 150 x 100, while one of
    // 100 x 80 keeps its size.
    view->setPixmap(picture.width() <= box.width() && picture.height() <= box.height()
            ? picture
            : picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    view->show();
}

TMXTonerList TMXOrderSupplyWindowController::fetchTonerDetailsForPrinter(TMXPrinter& printer)
{
    // The read has to come first, as the next line returns what it left in the info. A printer
    // without info yields an empty list, which averages to 0 and sorts to the front.
    TMXPrinterList::updateTonerForPrinter(printer);
    return printer.printerInfo() ? printer.printerInfo()->tonerInfo() : TMXTonerList();
}

int TMXOrderSupplyWindowController::calculateAverageTonerPercentage(const TMXTonerList& toners)
{
    int sum = 0;
    for (const auto& toner : toners)
        if (toner)
            sum += toner->sTonerPercentage();
    // The divisor is four whatever the list's length, and the division drops the remainder: 80,
    // 60, 40 and 21 give 201 / 4 = 50, one toner of 80 alone gives 20.
    return sum / 4;
}

QString TMXOrderSupplyWindowController::getTonerForRow(int row)
{
    return TMXAppController::getTonerForRow(row);
}

QPixmap TMXOrderSupplyWindowController::getImageForPrinterState(const TMXPrinter& printer)
{
    if (!printer.printerInfo())
        return {};
    switch (printer.printerInfo()->printerStatus()) {
    case TMXPrinterInfo::kWarning:
        return NamedImage::imageNamed(QStringLiteral("icon_device_single-printer_warning.png"));
    case TMXPrinterInfo::kError:
        return NamedImage::imageNamed(QStringLiteral("icon_device_single-printer_error.png"));
    case TMXPrinterInfo::kReady:
        return NamedImage::imageNamed(QStringLiteral("icon_device_single-printer.png"));
    }
    return {};
}

QString TMXOrderSupplyWindowController::getPrinterPrinterNameAndIp(const TMXPrinter& printer)
{
    const QString address = printer.printerInfo() ? printer.printerInfo()->primaryIPAddress() : QString();
    if (printer.printerName().isEmpty())
        return address;
    return printer.printerName() + QStringLiteral(" - ") + address;
}

QString TMXOrderSupplyWindowController::getURLString() const
{
    QString result = QStringLiteral(" ");
    const QString link
        = m_printerInfo ? TMXTonerOrderLink::tonerOrderText(m_printerInfo->gxXMLData()) : QString();
    if (link.isNull())
        return result;
    result = link;
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor.isEmpty())
        return result;
    const QString language
        = TMXShellServices::instance().languageTranslator().getExpandedLanguageName(vendor);
    // An empty name would delete the placeholder from the link, so in that case the link is
    // returned unchanged.
    if (!language.isEmpty())
        result.replace(TMXShell::kLanguageCodePlaceholder, language);
    return result;
}

TMXTonerList TMXOrderSupplyWindowController::tonerRows() const
{
    // Row count, cell values and drawing all take their toners from here, so they follow the same
    // printer; before the first refresh ends the list is empty.
    return m_printerInfo ? m_printerInfo->tonerInfo() : TMXTonerList();
}

int TMXOrderSupplyWindowController::redisplayTableCellViews()
{
    const TMXTonerList toners = tonerRows();
    // This only hides. With two toners, the second without an ID, bars 1 to 3 are hidden, yet the
    // count returned is 2: the row stays, without its bar.
    for (int row = 0; row < m_levelViewArray.size(); ++row)
        if (row >= toners.size() || toners.at(row)->sTonerID().isEmpty())
            m_levelViewArray.at(row)->hide();
    return int(toners.size());
}

void TMXOrderSupplyWindowController::hideAllCells()
{
    for (TMXTonerInformationView* bar : std::as_const(m_levelViewArray))
        bar->hide();
}

void TMXOrderSupplyWindowController::performAdd(QObject*)
{
    const QString address = getURLString();
    if (!address.isNull())
        TMXTonerOrderLink::open(address);
}

void TMXOrderSupplyWindowController::performCancel(QObject*)
{
    m_window->reject();
}

void TMXOrderSupplyWindowController::windowWillClose()
{
    // The data source goes before the bars, so that the table cannot ask for rows whose bars are
    // gone. The printer table keeps its source.
    m_window->mSuppliesInfoTable->setDataSource(nullptr);
    qDeleteAll(m_levelViewArray);
    m_levelViewArray.clear();
}

void TMXOrderSupplyWindowController::setPrinterInfo(const std::shared_ptr<TMXPrinterInfo>& info)
{
    if (m_printerInfo != info)
        m_printerInfo = info;
}

void TMXOrderSupplyWindowController::setActivePrinters(const TMXPrinterArray& printers)
{
    if (m_activePrinters != printers)
        m_activePrinters = printers;
}

void TMXOrderSupplyWindowController::selectFirstPrinter(bool refetch)
{
    if (m_activePrinters.isEmpty())
        return;
    TMXTableView* table = m_window->mPrinterTable;
    // Selecting a row that is already selected tells nothing: the refresh is asked for directly then.
    if (table->selectionModel()->isRowSelected(0, {})) {
        if (refetch)
            tableViewSelectionDidChange();
        return;
    }
    table->selectRow(0);
}

// Tables.

int TMXOrderSupplyWindowController::numberOfRowsInTableView(TMXTableView* table)
{
    TMXOrderSupplyWindow* window = m_window.get();
    // Answering the count also updates the window: the order button, the level bars and the
    // table's visibility are set here, so a reload is what refreshes them.
    if (m_activePrinters.isEmpty()) {
        window->orderButton->setEnabled(false);
        return 0;
    }
    window->orderButton->setEnabled(true);
    if (table == window->mPrinterTable)
        return int(m_activePrinters.size());
    if (table != window->mSuppliesInfoTable)
        return 0;
    // Taken once: the first count after a new selection empties the table and clears the flag, and
    // the counts after that show m_printerInfo.
    if (gIsSelectedPrinterChanged) {
        hideAllCells();
        TMXTonerTableCells::reloadRows(table, {}, m_levelViewArray);
        gIsSelectedPrinterChanged = false;
        return 0;
    }
    const int rows = redisplayTableCellViews();
    TMXTonerTableCells::reloadRows(table, tonerRows(), m_levelViewArray);
    // A printer without toner rows hides the whole table; the blank count above leaves its
    // visibility alone.
    table->setVisible(rows > 0);
    return rows;
}

QVariant TMXOrderSupplyWindowController::objectValueForTableColumnRow(
    TMXTableView* table, const TMXTableColumn& column, int row)
{
    if (table == m_window->mPrinterTable) {
        if (column.identifier() != kPrinterListColumn || row < 0 || row >= m_activePrinters.size())
            return {};
        return getPrinterPrinterNameAndIp(*m_activePrinters.at(row));
    }
    if (table != m_window->mSuppliesInfoTable)
        return {};
    return TMXTonerTableCells::objectValue(tonerRows(), column.identifier(), row);
}

void TMXOrderSupplyWindowController::willDisplayCellForTableColumnRow(
    TMXTableView* table, TMXTextFieldCell* cell, const TMXTableColumn& column, int row)
{
    if (table == m_window->mPrinterTable) {
        // The column was given one cell object, so the icon has to be set for the row at hand.
        if (auto* printerCell = dynamic_cast<TMXImageAndTextCell*>(cell);
            printerCell && row >= 0 && row < m_activePrinters.size())
            printerCell->setCellImage(getImageForPrinterState(*m_activePrinters.at(row)));
        return;
    }
    if (table != m_window->mSuppliesInfoTable)
        return;
    // Rows past the last bar, and any row after windowWillClose(), get a null bar.
    TMXTonerInformationView* bar
        = row >= 0 && row < m_levelViewArray.size() ? m_levelViewArray.at(row) : nullptr;
    TMXTonerTableCells::willDisplayCell(cell, column.identifier(), tonerRows(), row, bar);
}

bool TMXOrderSupplyWindowController::shouldEditTableColumnRow(TMXTableView*, const TMXTableColumn&, int)
{
    return false;
}

bool TMXOrderSupplyWindowController::shouldSelectRow(TMXTableView* table, int)
{
    // Only printers can be chosen; the toner rows are for reading.
    return table == m_window->mPrinterTable;
}
