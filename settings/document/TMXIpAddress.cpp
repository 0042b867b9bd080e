/*
 * Reads an address setting from its element and carries its text unchanged, both into the value
 * map and back to the element.
 */
#include "settings/document/TMXIpAddress.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXIpAddress> TMXIpAddress::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto address = TMXModelObjects::make<TMXIpAddress>();
    address->assignXMLElement(element);
    return address;
}

void TMXIpAddress::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    m_currentValue = element.attribute(TMXSettings::kCURRENT);
}

void TMXIpAddress::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXIpAddress::fillControlCurrentValue(TMXValueMap& values) const
{
    // A null value makes no entry, so the map then holds nothing from this control under its name.
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
