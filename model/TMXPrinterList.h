#pragma once

#include "model/TMXPrinter.h"

#include <memory>
#include <mutex>

// The one list of the maker's printers, active ones first, and the refreshed selection: the printer whose
// device data were last fetched. Filling and refreshing do blocking device I/O: worker threads only. The
// windows refresh copies of the listed printers (TMXPrinter::copyForRefresh) and take the results in on the
// main thread; the list and the selection themselves are guarded and may be read from any thread.
class TMXPrinterList
{
public:
    static TMXPrinterList& sharedPrinterList();

    TMXPrinterArray printerList() const;
    void setPrinterList(const TMXPrinterArray& printers);
    std::shared_ptr<TMXPrinter> selectedPrinter() const;
    // Records the printer as the refreshed selection and, when it is active, refreshes its facts, status
    // document, toner, trays and status text.
    void setSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer);
    // Records the printer as the refreshed selection and reads nothing.
    void markSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer);
    // The refresh of setSelectedPrinter: an active printer's facts, status document, toner, trays and status
    // text.
    static void refreshPrinter(TMXPrinter& printer);
    // Enumerates the queues, saves the address table and puts the active printers first.
    void populatePrinterList();

    // The refresh steps, for the refreshed selection.
    void updateSettingsForSelectedPrinter();
    void updateGXDataForSelectedPrinter();
    void updateTonerForSelectedPrinter();
    void updatePaperInfoForSelectedPrinter();
    void updateDetailStatusForSelectedPrinter();

    // The same steps for any printer.
    static void updateSettingsForPrinter(TMXPrinter& printer);
    static void updateGXDataForPrinter(TMXPrinter& printer);
    static void updatePaperInfoForPrinter(TMXPrinter& printer);
    static void updateDetailStatusForPrinter(TMXPrinter& printer);
    // The toner of a printer that may never have been refreshed: its facts and status document first when it
    // has none yet.
    static void updateTonerForPrinter(TMXPrinter& printer);

private:
    static void refreshToner(TMXPrinter& printer);

    mutable std::mutex m_mutex;
    TMXPrinterArray m_printerList;
    std::shared_ptr<TMXPrinter> m_selectedPrinter;
};
