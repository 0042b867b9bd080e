/*
 * Builds a button together with the dialog it opens, both from one element. Value requests then go
 * from the button through the dialog to its page.
 */
#include "settings/document/TMXDialogButton.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXDialogButton> TMXDialogButton::createFromElement(
    const TMXXMLElement& element, const QString& childName)
{
    auto button = TMXModelObjects::make<TMXDialogButton>();
    button->assignXMLElement(element);
    // The dialog is made only here; assignXMLElement on its own does not renew it.
    button->m_dialogData = TMXDialog::createFromElement(element, childName);
    return button;
}

bool TMXDialogButton::isEcoCopySettingSupported() const
{
    // The mere presence of a direct child counts, not its content.
    return !controlXmlElement().firstChildElement(TMXSettings::kEcoCopySetting).isNull();
}

void TMXDialogButton::fillControlCurrentValue(TMXValueMap& values) const
{
    if (m_dialogData)
        m_dialogData->fillControlCurrentValue(values);
}

void TMXDialogButton::fillControlFirmwareValue(TMXValueMap& values) const
{
    if (m_dialogData)
        m_dialogData->fillControlFirmwareValue(values);
}

QString TMXDialogButton::getUpdatedStringValue() const
{
    // Both links can be null, and the result is then a null string.
    if (!m_dialogData || !m_dialogData->dialogPage())
        return {};
    return m_dialogData->dialogPage()->getUpdatedStringValue();
}
