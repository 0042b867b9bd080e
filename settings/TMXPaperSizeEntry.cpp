/*
 * Turns one XML element into a paper size entry, with the element's name as the stored value and
 * its attributes as the display text, margins and line counts.
 */
#include "settings/TMXPaperSizeEntry.h"

#include "settings/TMXSettingsConstants.h"

#include "app/TMXLimitNumberTextField.h"

using namespace TMXSettings;

std::shared_ptr<TMXPaperSizeEntry> TMXPaperSizeEntry::createFromElement(const TMXXMLElement& element)
{
    // An element without display text yields null, so callers must check the result.
    if (!element.hasAttribute(kSTRING))
        return nullptr;
    auto entry = std::make_shared<TMXPaperSizeEntry>();
    entry->m_entryValue = element.name();
    entry->setDisplayString(element.attribute(kSTRING));
    const auto number
        = [&](const QString& name) { return TMXLimitNumberTextField::intValue(element.attribute(name)); };
    // When the attribute is absent the member keeps its initial value; the other numbers are
    // converted whether or not their attribute is there.
    if (element.hasAttribute(kMAXTOPMARGIN))
        entry->m_maxTopMargin = number(kMAXTOPMARGIN);
    entry->m_maxLeftMargin = number(kMAXLEFTMARGIN);
    entry->m_linesPortrait = number(kLINESPORTRAIT);
    entry->m_linesLandscape = number(kLINESLANDSCAPE);
    return entry;
}
