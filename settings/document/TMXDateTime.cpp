/*
 * Reads a date and time setting from its element, keeps the value as plain text and writes it back
 * on request. The text is neither parsed nor checked here.
 */
#include "settings/document/TMXDateTime.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXDateTime> TMXDateTime::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto dateTime = TMXModelObjects::make<TMXDateTime>();
    dateTime->assignXMLElement(element);
    return dateTime;
}

void TMXDateTime::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    // Only a missing attribute keeps the value already held; an empty one replaces it.
    if (QString current = element.attribute(TMXSettings::kCURRENT); !current.isNull())
        m_currentValue = std::move(current);
}

void TMXDateTime::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXDateTime::fillControlCurrentValue(TMXValueMap& values) const
{
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
