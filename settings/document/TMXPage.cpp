/*
 * Builds a page in one of two ways, chosen by the attributes and name of its element. Emulation,
 * paper and address book pages get a single control that reads the whole page element; other pages
 * get one control for each child the factory knows. Emulation sub-pages come back through
 * createFromElement(), so pages can be built inside pages. Values and fragments are later
 * collected from the child controls in their order.
 */
#include "settings/document/TMXPage.h"

#include "settings/document/TMXAddressBookSettings.h"
#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXEmulationPage.h"
#include "settings/document/TMXGroup.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXPaperSetting.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPage> TMXPage::createFromElement(const TMXXMLElement& element)
{
    // A page needs a string, and nothing more is made once the current build is past its limit.
    if (!element.hasAttribute(kSTRING) || TMXDocumentBuild::isExhausted())
        return nullptr;
    auto page = TMXModelObjects::make<TMXPage>();
    page->assignXMLElement(element);
    page->setDisplayStringFromElement(element);
    // Known only after the children are read. Callers must expect nil for a page that ended up
    // without controls.
    if (page->m_childControls.isEmpty())
        return nullptr;
    return page;
}

namespace {

enum class PageKind { Settings, Emulation, Paper, AddressBook };

// Both attributes that tell a page's kind, read in one pass.
PageKind kindOf(const TMXXMLElement& element)
{
    const char* type = nullptr;
    const char* label = nullptr;
    element.readRawAttributes({{kTYPE, &type}, {kSTRING, &label}});
    // Emulation is tested first, so it wins over a paper or address book string. The element name
    // counts here only when a type attribute is present.
    if (type && (QLatin1String(type) == kEMULATION || element.isNamed(kEmulationPageName)))
        return PageKind::Emulation;
    // Without a string the page is an ordinary one, even if its element has the paper or directory
    // name.
    if (!label)
        return PageKind::Settings;
    const QLatin1String text(label);
    if (text == kPaperOptionString || element.isNamed(kPaperSetupName))
        return PageKind::Paper;
    if (text == kDirectory || text == kAddressBook || element.isNamed(kDirectory))
        return PageKind::AddressBook;
    return PageKind::Settings;
}

} // namespace

void TMXPage::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    m_childControls.clear();
    const auto appendIfMade = [this](std::shared_ptr<TMXControl> control) {
        if (control)
            m_childControls.append(std::move(control));
    };

    // The special kinds return from inside the switch; just the ordinary kind goes on to the loop
    // over the children.
    switch (kindOf(element)) {
    case PageKind::Emulation:
        appendIfMade(TMXEmulationPage::createFromElement(element, QString()));
        return;
    case PageKind::Paper:
        appendIfMade(TMXPaperSetting::createFromElement(element, QString()));
        return;
    case PageKind::AddressBook:
        appendIfMade(TMXAddressBookSettings::createFromElement(element, QString()));
        return;
    case PageKind::Settings:
        break;
    }
    TMXCollectedList<std::shared_ptr<TMXControl>> controls;
    for (const TMXXMLElement& child : element.childElements()) {
        if (child.isNamed(kEcoDriverPrintSetting))
            continue;
        std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        // A sub-group on a page is shown in plain type, even the one a group of its own would hide (every
        // other sub-group is so already).
        if (child.isNamed(kConfigurationNetwork) && child.attributeIs(kTYPE, kSUBGROUP)) {
            // Must come after the factory call, because TMXGroup::assignXMLElement() turns the
            // title off for this element name. The cast is checked, as the factory returns a plain
            // control pointer.
            if (auto* group = dynamic_cast<TMXGroup*>(control.get())) {
                group->setIsBold(false);
                group->setNeedsDisplay(true);
            }
        }
        controls.append(std::move(control));
    }
    m_childControls = controls.take();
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
