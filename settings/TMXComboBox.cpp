/*
 * Holds a combo-box setting read from its XML element: the current, firmware and factory values,
 * the entries and the values that are disabled. assignXMLElement fills all of it from the element,
 * and updateXMLNode later writes the current value back there.
 */
#include "settings/TMXComboBox.h"

#include "settings/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXComboBox> TMXComboBox::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto comboBox = std::make_shared<TMXComboBox>();
    comboBox->assignXMLElement(element);
    return comboBox;
}

void TMXComboBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayString(element.attribute(kSTRING));
    if (element.hasAttribute(kCURRENT)) {
        m_currentValue = element.attribute(kCURRENT);
        // Keeps the value as it was loaded, which fillControlFirmwareValue reports apart from the
        // current one.
        m_firmwareValue = m_currentValue;
    }
    if (element.hasAttribute(kFACTORY))
        m_factoryValue = element.attribute(kFACTORY);
    // The parts are not trimmed: "A;B" disables A and B, while "A; B" gives a second part with a
    // leading space, which does not match an entry B.
    if (element.hasAttribute(kDisabledItem))
        m_disabledItems = element.attribute(kDisabledItem).split(QLatin1Char(';'));
    for (const TMXXMLElement& child : element.childElements()) {
        if (auto entry = TMXComboEntry::createFromElement(child))
            m_comboEntries.append(entry);
    }
}

bool TMXComboBox::isItemDisabled(const QString& value) const
{
    return !value.isNull() && m_disabledItems && m_disabledItems->contains(value);
}

std::shared_ptr<TMXComboEntry> TMXComboBox::getComboEntryForValue(const QString& value) const
{
    for (const auto& entry : m_comboEntries) {
        if (entry->entryValue() == value)
            return entry;
    }
    return nullptr;
}

void TMXComboBox::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXComboBox::fillControlCurrentValue(TMXValueMap& values) const
{
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}

void TMXComboBox::fillControlFirmwareValue(TMXValueMap& values) const
{
    if (!m_firmwareValue.isNull())
        values.insert(controlName(), m_firmwareValue);
}
