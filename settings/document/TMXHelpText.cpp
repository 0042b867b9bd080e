/*
 * Makes a help note from two attributes of its element, without handing the element on to the
 * control base class.
 */
#include "settings/document/TMXHelpText.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXHelpText> TMXHelpText::createFromElement(const TMXXMLElement& element)
{
    auto help = TMXModelObjects::make<TMXHelpText>();
    help->m_align = element.attribute(TMXSettings::kALIGN);
    help->m_helpString = element.attribute(TMXSettings::kSTRING);
    return help;
}
