/*
 * Models a dialog as a single page and passes both value map requests on to it. Without a page the
 * maps stay untouched.
 */
#include "settings/document/TMXDialog.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXDialog> TMXDialog::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto dialog = TMXModelObjects::make<TMXDialog>();
    dialog->assignXMLElement(element);
    return dialog;
}

void TMXDialog::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    // The page is read from the dialog's own element, not from a child. Assigning again replaces
    // the former page, even with null.
    m_dialogPage = TMXPage::createFromElement(element);
}

void TMXDialog::fillControlCurrentValue(TMXValueMap& values) const
{
    if (m_dialogPage)
        m_dialogPage->fillControlCurrentValue(values);
}

void TMXDialog::fillControlFirmwareValue(TMXValueMap& values) const
{
    if (m_dialogPage)
        m_dialogPage->fillControlFirmwareValue(values);
}
