/*
 * Translates between table rows, which count only the shown entries, and data indices, which count
 * all of them, and keeps the check boxes in step with the header's. Clicks arrive through the
 * table callbacks, are mapped to an index and reach the entries through the subclass's virtual
 * methods; the table is then reloaded to show the result. The header's state lives in the table as
 * a tag of 0 or 1. Uploads run on a worker tied to the dialog.
 */
#include "features/storage/TMXStorageListController.h"

#include "features/TMXFeatureConstants.h"
#include "features/TMXFeatureTableView.h"
#include "features/storage/TMXFileSender.h"
#include "features/storage/TMXStoragePage.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "platform/gui/WorkerTask.h"

#include <QDialog>

using namespace TMXFeature;

TMXStorageListController::TMXStorageListController(TMXStoragePage* page)
    : m_page(page), m_window(std::make_unique<QDialog>())
{
}

TMXStorageListController::~TMXStorageListController() = default;

TMXStorageListController::PrinterTarget TMXStorageListController::selectedTarget()
{
    PrinterTarget target;
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    // The untouched target has usable false, so callers need to test only that flag.
    if (!printer || !printer->printerInfo())
        return target;
    target.isUSB = printer->deviceConfig() && printer->deviceConfig()->isUSB();
    target.vid = printer->printerInfo()->VID();
    target.pid = printer->printerInfo()->PID();
    target.serialNumber = printer->printerInfo()->serialNumber();
    target.address = printer->printerInfo()->primaryIPAddress();
    target.usable = !target.isUSB || (target.vid != -1 && target.pid != -1);
    return target;
}

int TMXStorageListController::dataIndexOfRow(int row) const
{
    int seen = 0;
    for (int i = 0; i < dataCount(); ++i) {
        // The counter advances on shown entries only. With entries hidden, shown, shown, row 0
        // gives index 1 and row 1 gives index 2.
        if (isShown(i) && seen++ == row)
            return i;
    }
    return -1;
}

int TMXStorageListController::numberOfRowsInTableView(TMXFeatureTableView*)
{
    int shown = 0;
    for (int i = 0; i < dataCount(); ++i)
        shown += isShown(i) ? 1 : 0;
    return shown;
}

QVariant TMXStorageListController::objectValueForTableColumnRow(
    TMXFeatureTableView*, const QString& column, int row)
{
    const int index = dataIndexOfRow(row);
    if (index < 0)
        return {};
    if (column == kCheckColumn)
        return isSelected(index) ? 1 : 0;
    return valueForColumn(index, column);
}

void TMXStorageListController::setObjectValueForTableColumnRow(
    TMXFeatureTableView*, const QVariant& value, const QString& column, int row)
{
    const int index = dataIndexOfRow(row);
    if (column != kCheckColumn || index < 0)
        return;
    const bool selected = value.toInt() != 0;
    setSelected(index, selected);
    // One unchecked row is enough to clear the header, but a checked row sets it only when it was
    // the last one missing.
    if (!selected)
        setHeaderCheck(false);
    else if (allShownSelected())
        setHeaderCheck(true);
    listTable()->reloadData();
}

void TMXStorageListController::didClickTableColumn(TMXFeatureTableView*, const QString& column)
{
    if (column == kCheckColumn)
        setImageForHeader();
}

bool TMXStorageListController::allShownSelected() const
{
    // Stays false when no entry is shown, so an empty list never counts as fully checked.
    bool any = false;
    for (int i = 0; i < dataCount(); ++i) {
        if (!isShown(i))
            continue;
        any = true;
        if (!isSelected(i))
            return false;
    }
    return any;
}

void TMXStorageListController::changeStatus(bool selected)
{
    for (int i = 0; i < dataCount(); ++i) {
        if (isShown(i))
            setSelected(i, selected);
    }
}

void TMXStorageListController::updateSelectedItems(bool shownOnly)
{
    // Holds data indices in ascending order, valid only until the entries change; rebuild it
    // before each use.
    m_checkedRowsSet.clear();
    for (int i = 0; i < dataCount(); ++i) {
        if (isSelected(i) && (!shownOnly || isShown(i)))
            m_checkedRowsSet.append(i);
    }
}

void TMXStorageListController::setHeaderCheck(bool on)
{
    listTable()->setHeaderTag(kCheckColumn, on ? 1 : 0);
    listTable()->setHeaderImage(kCheckColumn, on ? kCheckboxOnState : kCheckboxOffState);
}

void TMXStorageListController::setImageForHeader()
{
    // The new state is the opposite of the stored tag: 0 checks every shown entry, 1 unchecks
    // them.
    const bool on = listTable()->headerTag(kCheckColumn) == 0;
    changeStatus(on);
    setHeaderCheck(on);
    listTable()->reloadData();
}

void TMXStorageListController::uploadFile(
    const QString& path, const QByteArray& header, std::function<void()> afterwards)
{
    // The page outlives its dialogs; the upload's end is dropped with this dialog.
    TMXStoragePage* page = m_page;
    // The path and header are captured by value, since the worker may still run after this method
    // has returned.
    WorkerTask::start(
        m_window.get(), nullptr, [path, header] { TMXFileSender::sendFileWithPath(path, header); },
        [page, afterwards] {
            page->enableOKButton();
            if (afterwards)
                afterwards();
        });
}

void TMXStorageListController::ok()
{
    m_window->accept();
}
