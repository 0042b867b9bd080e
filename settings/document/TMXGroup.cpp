/*
 * Builds a group from its element: first its own look and support flag, then a control for each
 * child the factory knows. Whether the group counts as supported depends on its children as well
 * as on its own attribute. Values and written fragments are then gathered by asking the entries in
 * turn, so nested groups are covered by the same calls.
 */
#include "settings/document/TMXGroup.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"

using namespace TMXSettings;

namespace {

// False as well when no printer is selected or its information is not there.
bool selectedPrinterOffersJobAccounting()
{
    const auto printer = TMXDataModel::sharedDataModel().selectedPrinter();
    return printer && printer->printerInfo() && printer->printerInfo()->isJobAccountPresent();
}

} // namespace

std::shared_ptr<TMXGroup> TMXGroup::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto group = TMXModelObjects::make<TMXGroup>();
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
        // A missing type counts as a top-level group, so the title is bold.
        m_isBold = !type || QLatin1String(type) != kSUBGROUP;
        m_needsDisplay = true;
    }
    setDisplayStringFromElement(element);
    if (supported && QLatin1String(supported) == kFALSE)
        setIsSupported(false);

    TMXCollectedList<std::shared_ptr<TMXControl>> entries;
    bool hasChild = false;
    bool hasSupportedChild = false;
    for (const TMXXMLElement& child : element.childElements()) {
        // Set before the factory is asked, so a child it makes nothing for still counts as a
        // child.
        hasChild = true;
        std::shared_ptr<TMXControl> control = TMXControlFactory::getControlForElement(child);
        if (!control)
            continue;
        if (!control->isNamed(kPrintAccountingList)) {
            // The support flag must be read before the control is moved into the list, since the
            // pointer is empty afterwards.
            hasSupportedChild = hasSupportedChild || control->isSupported();
            entries.append(std::move(control));
        } else if (control->isSupported() && selectedPrinterOffersJobAccounting()) {
            entries.append(std::move(control));
            hasSupportedChild = true;
        }
    }
    // Without children the entries stay absent and the support flag keeps what the attribute gave.
    if (!hasChild)
        return;
    // A group holding just a print accounting list, on a printer without job accounting, ends here
    // with no supported child: it is marked unsupported and its entries are an empty list, not an
    // absent one.
    if (!hasSupportedChild)
        setIsSupported(false);
    m_groupEntries = entries.take();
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
