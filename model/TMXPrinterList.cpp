/*
 * Keeps the printer list and the refreshed selection behind one mutex and runs the device refresh
 * steps on single printers. The lock covers just the copying in or out of these two members;
 * enumeration and device reads run outside it, so readers don't wait for a slow device. Each
 * refresh step picks its USB or network form from the printer's first address and writes into the
 * printer's own record. The steps build on one another: settings come first, then the status
 * document, then toner, trays and status text.
 */
#include "model/TMXPrinterList.h"

#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDownloader.h"
#include "model/TMXGxXMLParser.h"
#include "model/TMXInkTool.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "model/TMXUSBStatus.h"
#include "platform/core/SystemLog.h"

#include <algorithm>

namespace {

// The connection is told by the first address; a printer without one has nothing to refresh.
enum class Connection { None, USB, Network };

Connection connectionOf(const TMXPrinter& printer)
{
    if (!printer.printerInfo() || printer.printerInfo()->ipAddressArray().isEmpty())
        return Connection::None;
    // An unresolved network printer holds "Unknown" here and so counts as Network; the network
    // steps have to cope with an address that is none.
    return printer.printerInfo()->ipAddressArray().first() == TMX::kUSBPortAddress ? Connection::USB
                                                                                   : Connection::Network;
}

bool hasUSBIds(const TMXPrinterInfo& info)
{
    // A -1 in either id is enough to stop the USB document and tray reads.
    return info.VID() != -1 && info.PID() != -1;
}

// Runs the USB or the network form of a refresh, as the printer is connected.
template <typename USB, typename Network>
void byConnection(TMXPrinter& printer, USB usb, Network network)
{
    switch (connectionOf(printer)) {
    case Connection::USB:
        usb(printer);
        break;
    case Connection::Network:
        network(printer);
        break;
    case Connection::None:
        break;
    }
}

} // namespace

TMXPrinterList& TMXPrinterList::sharedPrinterList()
{
    static TMXPrinterList list;
    return list;
}

TMXPrinterArray TMXPrinterList::printerList() const
{
    std::lock_guard lock(m_mutex);
    return m_printerList;
}

void TMXPrinterList::setPrinterList(const TMXPrinterArray& printers)
{
    std::lock_guard lock(m_mutex);
    m_printerList = printers;
}

std::shared_ptr<TMXPrinter> TMXPrinterList::selectedPrinter() const
{
    // The returned pointer shares ownership, so the printer outlives a later change of selection
    // while a caller still works on it.
    std::lock_guard lock(m_mutex);
    return m_selectedPrinter;
}

void TMXPrinterList::setSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    // The mutex is free again when this returns. Holding it through the refresh would block each
    // reader of the list for as long as the device takes.
    markSelectedPrinter(printer);
    if (printer)
        refreshPrinter(*printer);
}

void TMXPrinterList::markSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    std::lock_guard lock(m_mutex);
    m_selectedPrinter = printer;
}

void TMXPrinterList::refreshPrinter(TMXPrinter& printer)
{
    // An inactive printer keeps the facts it had; nothing is cleared and no time-out is spent on
    // it.
    if (!printer.printerInfo() || !printer.printerInfo()->isPrinterActive())
        return;
    updateSettingsForPrinter(printer);
    // Must come before the tray and status text steps: on a network printer both look things up in
    // this document.
    updateGXDataForPrinter(printer);
    refreshToner(printer);
    updatePaperInfoForPrinter(printer);
    updateDetailStatusForPrinter(printer);
}

void TMXPrinterList::populatePrinterList()
{
    TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    // A table that cannot be written keeps its last addresses; the next enumeration tries again.
    if (!printers.isEmpty() && !TMXApplicationData::saveApplicationData(printers))
        SystemLog::write(QStringLiteral("The printer address table could not be written: ")
            + TMXApplicationData::getApplicationDataFilePath());
    // Active before inactive; the order within each group is the scheduler's.
    std::stable_sort(printers.begin(), printers.end(), [](const auto& a, const auto& b) {
        // Reads the record without a null test, so the enumeration must deliver finished printers.
        // With A and C inactive and B and D active, A B C D becomes B D A C.
        return a->printerInfo()->isPrinterActive() && !b->printerInfo()->isPrinterActive();
    });
    // Published last, so readers see the old list until the new one is complete and sorted.
    setPrinterList(printers);
}

void TMXPrinterList::updateSettingsForSelectedPrinter()
{
    if (const auto printer = selectedPrinter())
        updateSettingsForPrinter(*printer);
}

void TMXPrinterList::updateGXDataForSelectedPrinter()
{
    if (const auto printer = selectedPrinter())
        updateGXDataForPrinter(*printer);
}

void TMXPrinterList::updateTonerForSelectedPrinter()
{
    if (const auto printer = selectedPrinter())
        refreshToner(*printer);
}

void TMXPrinterList::updatePaperInfoForSelectedPrinter()
{
    if (const auto printer = selectedPrinter())
        updatePaperInfoForPrinter(*printer);
}

void TMXPrinterList::updateDetailStatusForSelectedPrinter()
{
    if (const auto printer = selectedPrinter())
        updateDetailStatusForPrinter(*printer);
}

void TMXPrinterList::updateSettingsForPrinter(TMXPrinter& printer)
{
    byConnection(printer, TMXUSBStatus::updateUSBDeviceInfo, TMXSNMPDeviceInfo::updateDeviceInfo);
}

void TMXPrinterList::updateGXDataForPrinter(TMXPrinter& printer)
{
    const Connection connection = connectionOf(printer);
    if (connection == Connection::None)
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    // Cleared before the read, so a failed one leaves a null document and not the state of an
    // earlier refresh. The tray sensor flag keeps its last value in that case.
    info.setGxXMLData(QByteArray());
    QByteArray document;
    if (connection == Connection::USB) {
        if (!hasUSBIds(info))
            return;
        document = TMXUSBIOManager::getGXXml(info.VID(), info.PID(), info.serialNumber());
    } else if (TMXNetAddress::isNetworkAddress(info.primaryIPAddress())) {
        document
            = TMXDownloader::downloadURL(TMXNetAddress::httpURL(info.primaryIPAddress(), TMX::kGXXMLPath));
    }
    // Null means nothing was read; a document that is empty but not null would still be stored.
    if (document.isNull())
        return;
    info.setGxXMLData(document);
    info.setTraySensorAvailable(TMXGxXMLParser::getTraySensorInformation(document));
}

void TMXPrinterList::refreshToner(TMXPrinter& printer)
{
    if (connectionOf(printer) != Connection::None)
        printer.printerInfo()->setTonerInfo(TMXInkTool::getTonerDetailsForPrinter(printer));
}

void TMXPrinterList::updatePaperInfoForPrinter(TMXPrinter& printer)
{
    const Connection connection = connectionOf(printer);
    if (connection == Connection::None)
        return;
    TMXPrinterInfo& info = *printer.printerInfo();
    if (connection == Connection::USB) {
        // A failed USB read empties the tray rows, while missing ids leave the old rows in place.
        if (hasUSBIds(info))
            info.setPaperInfo(TMXUSBIOManager::updatePaperInfo(info.VID(), info.PID(), printer)
                                  .value_or(TMXUSBIOManager::PaperRows()));
        return;
    }
    info.setPaperInfo(TMXSNMPDeviceInfo::updatePaperInfo(info.primaryIPAddress(), info));
}

void TMXPrinterList::updateDetailStatusForPrinter(TMXPrinter& printer)
{
    byConnection(printer, TMXUSBStatus::updateDetailedStatus, TMXSNMPDeviceInfo::updateDetailedStatus);
}

void TMXPrinterList::updateTonerForPrinter(TMXPrinter& printer)
{
    if (!printer.printerInfo())
        return;
    // Null, not empty, marks a fact that was never read. A document whose read failed is null
    // again, so the next call retries it.
    if (printer.printerInfo()->modelName().isNull())
        updateSettingsForPrinter(printer);
    if (printer.printerInfo()->gxXMLData().isNull())
        updateGXDataForPrinter(printer);
    refreshToner(printer);
}
