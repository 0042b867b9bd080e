#include "app/TMXPrinterFetch.h"

#include "app/TMXAppController.h"

TMXPrinterFetch::TMXPrinterFetch(const std::shared_ptr<TMXPrinter>& previous,
                                 const std::shared_ptr<TMXPrinter>& chosen)
    : m_previous(previous)
    , m_previousCopy(previous ? previous->copyForRefresh() : nullptr)
    , m_chosen(chosen)
    , m_chosenCopy(chosen ? chosen->copyForRefresh() : nullptr)
{
    // One printer chosen again: one copy, so the state read for the strip and the refresh agree.
    if (previous == chosen)
        m_previousCopy = m_chosenCopy;
}

void TMXPrinterFetch::readPreviousState()
{
    m_stripPicture = TMXAppController::updatePrinterStatus(m_previousCopy.get());
}

void TMXPrinterFetch::takeIn() const
{
    if (m_previous && m_previous != m_chosen)
        m_previous->takeRefreshedFacts(*m_previousCopy);
    if (m_chosen)
        m_chosen->takeRefreshedFacts(*m_chosenCopy);
}
