/*
 * Models a two-state setting over its live element. Assignment reads the current value at once but
 * leaves the entries unread until checkBoxEntries is first called. An edit stays in the object
 * until updateXMLNode puts it into the element, from which the base class builds the fragment to
 * send.
 */
#include "settings/document/TMXCheckBox.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXCheckBox> TMXCheckBox::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto checkBox = TMXModelObjects::make<TMXCheckBox>();
    checkBox->assignXMLElement(element);
    return checkBox;
}

void TMXCheckBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    const char* current = nullptr;
    const char* adminRequired = nullptr;
    element.readRawAttributes({{kCURRENT, &current}, {kIsAdminRequired, &adminRequired}});
    // Null marks a missing attribute, and fillControlCurrentValue relies on that to leave the
    // control out.
    m_currentValue = current ? QString::fromUtf8(current) : QString();
    m_factoryValue.readFrom(element);
    m_adminRequired = adminRequired && QLatin1String(adminRequired) == kTRUE;
    // Whether the key is shown is decided on the page; the device is never sent it.
    if (isNamed(kHideNetworkKey))
        setReadOnly(true);
    // Drops entries cached from an earlier element; the next checkBoxEntries call reads the new
    // one.
    m_checkBoxEntries.reset();
}

const QList<std::shared_ptr<TMXCheckBoxEntry>>& TMXCheckBox::checkBoxEntries() const
{
    // The optional tells "not read yet" from "read, but no entries", so an element without usable
    // children is not walked again at each call.
    if (!m_checkBoxEntries) {
        QList<std::shared_ptr<TMXCheckBoxEntry>> entries;
        for (const TMXXMLElement& child : controlXmlElement().childElements()) {
            if (auto entry = TMXCheckBoxEntry::createFromElement(child))
                entries.append(entry);
        }
        m_checkBoxEntries = std::move(entries);
    }
    return *m_checkBoxEntries;
}

bool TMXCheckBox::getStateForValue(const QString& value) const
{
    if (value.isNull())
        return false;
    // The first entry with the value decides, even if a later one repeats it. The value itself
    // says nothing about the state: for a value "1", the box is ticked only if the entry named "1"
    // has one of the two ticked texts.
    for (const auto& entry : checkBoxEntries()) {
        if (entry->entryValue() == value)
            return entry->entryDisplayString() == kOn || entry->entryDisplayString() == kEnable;
    }
    return false;
}

void TMXCheckBox::updateXMLNode()
{
    // Must run before getUpdatedStringValue, which reads the element and not this object.
    writeCurrentAttribute(m_currentValue);
}

void TMXCheckBox::fillControlCurrentValue(TMXValueMap& values) const
{
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
