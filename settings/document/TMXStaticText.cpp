/*
 * Fills a label and its shown value from one element, which is read during the call and not stored
 * by the code here.
 */
#include "settings/document/TMXStaticText.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXStaticText> TMXStaticText::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto text = TMXModelObjects::make<TMXStaticText>();
    text->assignXMLElement(element);
    return text;
}

void TMXStaticText::assignXMLElement(const TMXXMLElement& element)
{
    setDisplayStringFromElement(element);
    m_currentValue.readFrom(element);
}
