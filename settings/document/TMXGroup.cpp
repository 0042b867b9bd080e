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
    const char* type = nullptr;
    const char* supported = nullptr;
    element.readRawAttributes({{kTYPE, &type}, {kSUPPORTED, &supported}});
    if (element.isNamed(kConfigurationNetwork)) {
        m_isBold = false;
        m_needsDisplay = false;
    } else {
        m_isBold = !type || QLatin1String(type) != kSUBGROUP;
        m_needsDisplay = true;
    }
    setDisplayStringFromElement(element);
    if (supported && QLatin1String(supported) == kFALSE)
        setIsSupported(false);

    const TMXXMLElement::Children children = element.childElements();
    if (children.isEmpty())
        return;
    TMXControlList entries;
    entries.reserve(children.size());
    bool hasSupportedChild = false;
    for (const TMXXMLElement& child : children) {
        std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        if (!control->isNamed(kPrintAccountingList)) {
            hasSupportedChild = hasSupportedChild || control->isSupported();
            entries.append(std::move(control));
        } else if (control->isSupported() && selectedPrinterOffersJobAccounting()) {
            entries.append(std::move(control));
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
