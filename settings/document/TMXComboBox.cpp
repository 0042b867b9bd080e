/*
 * Models a choice among named entries over its live element. Assignment takes the current value
 * and keeps a second copy as the firmware value, so the dependency engine can compare an edit with
 * what the device delivered. Entries are parsed on demand and cached until another element is
 * assigned.
 */
#include "settings/document/TMXComboBox.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXComboBox> TMXComboBox::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto comboBox = TMXModelObjects::make<TMXComboBox>();
    comboBox->assignXMLElement(element);
    return comboBox;
}

void TMXComboBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    QString disabled;
    element.readAttributes({{kCURRENT, &m_currentValue}, {kDisabledItem, &disabled}});
    m_factoryValue.readFrom(element);
    // Taken before any edit can happen; setCurrentValue and updateXMLNode leave this copy alone.
    m_firmwareValue = m_currentValue;
    // "A;;B" gives "A", an empty piece and "B"; a present but empty attribute gives one empty
    // piece, not an empty list.
    if (!disabled.isNull())
        m_disabledItems = disabled.split(QLatin1Char(';'));
    // The cache belongs to the previous element and would otherwise keep offering its entries.
    m_comboEntries.reset();
}

const QList<std::shared_ptr<TMXComboEntry>>& TMXComboBox::comboEntries() const
{
    if (!m_comboEntries) {
        QList<std::shared_ptr<TMXComboEntry>> entries;
        for (const TMXXMLElement& child : controlXmlElement().childElements()) {
            if (auto entry = TMXComboEntry::createFromElement(child))
                entries.append(entry);
        }
        m_comboEntries = std::move(entries);
    }
    return *m_comboEntries;
}

bool TMXComboBox::isItemDisabled(const QString& value) const
{
    // The null test is needed because a null QString compares equal to an empty one, so a null
    // value would match an empty piece of the list.
    return !value.isNull() && m_disabledItems && m_disabledItems->contains(value);
}

std::shared_ptr<TMXComboEntry> TMXComboBox::getComboEntryForValue(const QString& value) const
{
    // The first match wins when entries share a name. The first call may parse the entries.
    for (const auto& entry : comboEntries()) {
        if (entry->entryValue() == value)
            return entry;
    }
    return nullptr;
}

void TMXComboBox::updateXMLNode()
{
    // Brings the element up to date for the write-back; the firmware value is not touched.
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
