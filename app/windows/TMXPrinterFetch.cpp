/*
 * Carries one printer's reading from a worker back to the main thread: the constructor makes a
 * copy, readState() and refreshForChoice() fill it, and takeIn() hands over the part that m_taken
 * selects.
 */
#include "app/windows/TMXPrinterFetch.h"

#include "app/windows/TMXAppController.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"

TMXPrinterFetch::TMXPrinterFetch(const std::shared_ptr<TMXPrinter>& printer, Taken taken)
    : m_printer(printer)
    , m_copy(printer ? printer->copyForRefresh() : nullptr)
    , m_taken(taken)
{
}

void TMXPrinterFetch::readState()
{
    TMXAppController::updatePrinterStatus(m_copy.get());
}

bool TMXPrinterFetch::refreshForChoice(bool modeChanged)
{
    TMXPrinterInfo* info = m_copy ? m_copy->printerInfo().get() : nullptr;
    // Without a printer there is no copy, hence no info to refresh.
    if (!info)
        return false;
    if (modeChanged && info->isReadForChoice())
        return false;
    TMXPrinterList::refreshPrinter(*m_copy);
    info->setReadForChoice(true);
    return true;
}

void TMXPrinterFetch::takeIn() const
{
    if (!m_printer)
        return;
    if (m_taken == Taken::State)
        m_printer->takeState(*m_copy);
    else
        m_printer->takeRefreshedFacts(*m_copy);
}
