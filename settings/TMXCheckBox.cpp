/*
 * Holds a check-box setting read from its XML element: the current and factory values, the
 * administrator flag and the entries that give each value its shown text. createFromElement fills
 * a new object through assignXMLElement. Later the view asks getStateForValue for the tick, and
 * updateXMLNode writes the current value back into the element.
 */
#include "settings/TMXCheckBox.h"

#include "settings/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXCheckBox> TMXCheckBox::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto checkBox = std::make_shared<TMXCheckBox>();
    checkBox->assignXMLElement(element);
    return checkBox;
}

void TMXCheckBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayString(element.attribute(kSTRING));
    if (element.hasAttribute(kCURRENT))
        m_currentValue = element.attribute(kCURRENT);
    if (element.hasAttribute(kFACTORY))
        m_factoryValue = element.attribute(kFACTORY);
    m_adminRequired = element.attribute(kIsAdminRequired) == kTRUE;
    // Whether the key is shown is decided on the page; the device is never sent it.
    if (controlName() == kHideNetworkKey)
        setReadOnly(true);
    for (const TMXXMLElement& child : element.childElements()) {
        if (auto entry = TMXCheckBoxEntry::createFromElement(child))
            m_checkBoxEntries.append(entry);
    }
}

bool TMXCheckBox::getStateForValue(const QString& value) const
{
    // A null value counts as clear, and so does one that no entry carries. The first entry with
    // the value decides, so a later duplicate is not looked at.
    if (value.isNull())
        return false;
    for (const auto& entry : m_checkBoxEntries) {
        if (entry->entryValue() == value)
            return entry->entryDisplayString() == kOn || entry->entryDisplayString() == kEnable;
    }
    return false;
}

void TMXCheckBox::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXCheckBox::fillControlCurrentValue(TMXValueMap& values) const
{
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
