/*
 * Turns the children of an emulation page into one list of controls, which the later calls walk in
 * document order. A kEmulationSetting child is built from the page element and not from itself,
 * because that object needs both its chooser and the sub-pages beside it. Other children of type
 * kEMUL are those sub-pages, so they are left out here, and the rest go to the general factory.
 */
#include "settings/document/TMXEmulationPage.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXEmulationSetting.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXEmulationPage> TMXEmulationPage::createFromElement(
    const TMXXMLElement& pageElement, const QString&)
{
    auto page = TMXModelObjects::make<TMXEmulationPage>();
    page->assignXMLElement(pageElement);
    return page;
}

void TMXEmulationPage::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    TMXCollectedList<std::shared_ptr<TMXControl>> controls;
    for (const TMXXMLElement& child : element.childElements()) {
        // Each chooser reads every sub-page again: stop as soon as the document made too many.
        if (TMXDocumentBuild::isExhausted())
            break;
        std::shared_ptr<TMXControl> control;
        if (child.isNamed(kEmulationSetting))
            control = TMXEmulationSetting::createFromElement(element, QString());
        else if (!child.attributeIs(kTYPE, kEMUL))
            control = TMXControlFactory::getControlForElement(child);
        if (control)
            controls.append(std::move(control));
    }
    if (!controls.isEmpty())
        m_emulationControls = controls.take();
}

void TMXEmulationPage::fillControlCurrentValue(TMXValueMap& values) const
{
    // Emulation settings in the list add nothing, as their own override is empty, so the values
    // come from the page's ordinary settings.
    for (const auto& control : m_emulationControls)
        control->fillControlCurrentValue(values);
}

void TMXEmulationPage::fillControlFirmwareValue(TMXValueMap& values) const
{
    for (const auto& control : m_emulationControls)
        control->fillControlFirmwareValue(values);
}
