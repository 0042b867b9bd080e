/*
 * Gathers the controls of a pass-code pop-up and yields the one fragment that may be sent for
 * them. The factory makes each child, and password boxes among them are told to hide their text.
 * The fragment is read from the child's element, so a new code must have been written there first.
 */
#include "settings/document/TMXPasswordPopup.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPasswordPopup> TMXPasswordPopup::createFromElement(const TMXXMLElement& element)
{
    auto popup = TMXModelObjects::make<TMXPasswordPopup>();
    popup->assignXMLElement(element);
    return popup;
}

void TMXPasswordPopup::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    TMXCollectedList<std::shared_ptr<TMXControl>> children;
    for (const TMXXMLElement& child : element.childElements()) {
        std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        // The factory makes the same box for a page and for a pop-up, so the difference is set
        // here.
        if (auto* box = dynamic_cast<TMXPasswordEditBox*>(control.get()))
            box->setHideCurrentText(true);
        children.append(std::move(control));
    }
    m_childArray += children.take();
}

QString TMXPasswordPopup::getUpdatedStringValue() const
{
    if (controlXmlElement().isNull())
        return {};
    for (const auto& child : m_childArray) {
        const TMXXMLElement& element = child->controlXmlElement();
        // The whole name must match, so "Confirm_PassCode" is passed over. The first match with
        // "CURRENT" decides, even when its code is empty.
        if (child->controlName() != kPassCode || !element.hasAttribute(kCURRENT))
            continue;
        // An empty code would wipe the device's: a code never set is left out.
        const QString code = element.attribute(kCURRENT);
        return code.isEmpty() ? QString() : currentValueFragment(element.name(), code);
    }
    return {};
}
