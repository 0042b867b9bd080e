/*
 * Builds a pair of value and shown text from a child element: the element's name is the value, and
 * a child without the kSTRING attribute gives null.
 */
#include "settings/TMXCheckBoxEntry.h"

#include "settings/TMXSettingsConstants.h"

std::shared_ptr<TMXCheckBoxEntry> TMXCheckBoxEntry::createFromElement(const TMXXMLElement& element)
{
    if (!element.hasAttribute(TMXSettings::kSTRING))
        return nullptr;
    auto entry = std::make_shared<TMXCheckBoxEntry>();
    entry->m_entryValue = element.name();
    entry->m_entryDisplayString = element.attribute(TMXSettings::kSTRING);
    return entry;
}
