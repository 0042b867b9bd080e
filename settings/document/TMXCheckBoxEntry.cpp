/*
 * Turns one child element into a check box state, taking the value from the element's name and the
 * text from an attribute.
 */
#include "settings/document/TMXCheckBoxEntry.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXCheckBoxEntry> TMXCheckBoxEntry::createFromElement(const TMXXMLElement& element)
{
    QString displayString = element.attribute(TMXSettings::kSTRING);
    // Only a missing attribute rejects the element; an empty text still makes an entry.
    if (displayString.isNull())
        return nullptr;
    auto entry = TMXModelObjects::make<TMXCheckBoxEntry>();
    entry->m_entryValue = element.name();
    entry->m_entryDisplayString = std::move(displayString);
    return entry;
}
