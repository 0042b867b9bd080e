/*
 * Builds one offered paper size from an element, whose name becomes the value and whose five
 * attributes are fetched in one call.
 */
#include "settings/document/TMXPaperSizeEntry.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXUtilityMethods.h"

using namespace TMXSettings;

std::shared_ptr<TMXPaperSizeEntry> TMXPaperSizeEntry::createFromElement(const TMXXMLElement& element)
{
    const char* label = nullptr;
    const char* topMargin = nullptr;
    const char* leftMargin = nullptr;
    const char* linesPortrait = nullptr;
    const char* linesLandscape = nullptr;
    element.readRawAttributes({{kSTRING, &label}, {kMAXTOPMARGIN, &topMargin}, {kMAXLEFTMARGIN, &leftMargin},
        {kLINESPORTRAIT, &linesPortrait}, {kLINESLANDSCAPE, &linesLandscape}});
    // Tested before the object is made, so an element without a label costs no model object.
    if (!label)
        return nullptr;
    auto entry = TMXModelObjects::make<TMXPaperSizeEntry>();
    entry->m_entryValue = element.name();
    entry->setDisplayString(QString::fromUtf8(label));
    // Only the top margin keeps missing apart from 0, as its optional stays empty; the other three
    // are converted even when null.
    if (topMargin)
        entry->m_maxTopMargin = TMXUtilityMethods::integerValue(topMargin);
    entry->m_maxLeftMargin = TMXUtilityMethods::integerValue(leftMargin);
    entry->m_linesPortrait = TMXUtilityMethods::integerValue(linesPortrait);
    entry->m_linesLandscape = TMXUtilityMethods::integerValue(linesLandscape);
    return entry;
}
