#include "settings/document/TMXGroup.h"

#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"

using namespace TMXSettings;

namespace {

bool selectedPrinterOffersJobAccounting()
{
    const auto printer = TMXDataModel::sharedDataModel().selectedPrinter();
    return printer && printer->printerInfo() && printer->printerInfo()->isJobAccountPresent();
}

} // namespace

std::shared_ptr<TMXGroup> TMXGroup::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto group = std::make_shared<TMXGroup>();
    group->assignXMLElement(element);
    return group;
}

void TMXGroup::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    if (element.isNamed(kConfigurationNetwork)) {
        m_isBold = false;
        m_needsDisplay = false;
    } else {
        m_isBold = !element.attributeIs(kTYPE, kSUBGROUP);
        m_needsDisplay = true;
    }
    setDisplayStringFromElement(element);
    if (element.attributeIs(kSUPPORTED, kFALSE))
        setIsSupported(false);

    const TMXXMLElement::Children children = element.childElements();
    if (children.isEmpty())
        return;
    TMXControlList entries;
    entries.reserve(children.size());
    bool hasSupportedChild = false;
    for (const TMXXMLElement& child : children) {
        const std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        if (!control->isNamed(kPrintAccountingList)) {
            entries.append(control);
            hasSupportedChild = hasSupportedChild || control->isSupported();
        } else if (control->isSupported() && selectedPrinterOffersJobAccounting()) {
            entries.append(control);
            hasSupportedChild = true;
        }
    }
    if (!hasSupportedChild)
        setIsSupported(false);
    m_groupEntries = std::move(entries);
}

void TMXGroup::fillControlCurrentValue(TMXValueMap& values) const
{
    if (m_groupEntries) {
        for (const auto& entry : *m_groupEntries)
            entry->fillControlCurrentValue(values);
    }
}

void TMXGroup::fillControlFirmwareValue(TMXValueMap& values) const
{
    if (m_groupEntries) {
        for (const auto& entry : *m_groupEntries)
            entry->fillControlFirmwareValue(values);
    }
}

QString TMXGroup::getUpdatedStringValue() const
{
    return m_groupEntries ? concatenatedFragments(*m_groupEntries) : QString();
}
