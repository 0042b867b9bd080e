#include "settings/document/TMXPage.h"

#include "settings/document/TMXAddressBookSettings.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXEmulationPage.h"
#include "settings/document/TMXGroup.h"
#include "settings/document/TMXPaperSetting.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPage> TMXPage::createFromElement(const TMXXMLElement& element)
{
    if (!element.hasAttribute(kSTRING) || TMXDocumentBuild::isExhausted())
        return nullptr;
    auto page = std::make_shared<TMXPage>();
    page->assignXMLElement(element);
    page->setDisplayStringFromElement(element);
    if (page->m_childControls.isEmpty())
        return nullptr;
    return page;
}

bool TMXPage::isEmulationPage(const TMXXMLElement& element)
{
    return element.hasAttribute(kTYPE)
        && (element.attributeIs(kTYPE, kEMULATION) || element.isNamed(kEmulationPageName));
}

bool TMXPage::isPaperPage(const TMXXMLElement& element)
{
    return element.attributeIs(kSTRING, kPaperOptionString) || element.isNamed(kPaperSetupName);
}

bool TMXPage::isAddressBookPage(const TMXXMLElement& element)
{
    return element.attributeIs(kSTRING, kDirectory) || element.attributeIs(kSTRING, kAddressBook)
        || element.isNamed(kDirectory);
}

void TMXPage::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    m_childControls.clear();
    const auto appendIfMade = [this](std::shared_ptr<TMXControl> control) {
        if (control)
            m_childControls.append(std::move(control));
    };

    if (isEmulationPage(element)) {
        appendIfMade(TMXEmulationPage::createFromElement(element, QString()));
        return;
    }
    if (element.hasAttribute(kSTRING) && isPaperPage(element)) {
        appendIfMade(TMXPaperSetting::createFromElement(element, QString()));
        return;
    }
    if (element.hasAttribute(kSTRING) && isAddressBookPage(element)) {
        appendIfMade(TMXAddressBookSettings::createFromElement(element, QString()));
        return;
    }
    const TMXXMLElement::Children children = element.childElements();
    m_childControls.reserve(children.size());
    for (const TMXXMLElement& child : children) {
        if (child.isNamed(kEcoDriverPrintSetting))
            continue;
        std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        if (auto* group = dynamic_cast<TMXGroup*>(control.get());
            group && child.attributeIs(kTYPE, kSUBGROUP)) {
            group->setIsBold(false);
            group->setNeedsDisplay(true);
        }
        m_childControls.append(control);
    }
}

void TMXPage::fillControlCurrentValue(TMXValueMap& values) const
{
    for (const auto& control : m_childControls)
        control->fillControlCurrentValue(values);
}

void TMXPage::fillControlFirmwareValue(TMXValueMap& values) const
{
    for (const auto& control : m_childControls)
        control->fillControlFirmwareValue(values);
}

QString TMXPage::getUpdatedStringValue() const
{
    return concatenatedFragments(m_childControls);
}
