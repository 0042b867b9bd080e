#include "settings/document/TMXMessageBoxDependency.h"

#include "settings/document/TMXDependencyConstants.h"

using namespace TMXDependencyConstants;

TMXMessageBoxDependency::TMXMessageBoxDependency()
{
    setDependencyType(kMessageBoxType);
}

void TMXMessageBoxDependency::assignXMLElement(const TMXXMLElement& element)
{
    TMXDependency::assignXMLElement(element);
    const auto attributes = element.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        m_attributesDict.insert(it.key(), it.value());
}

void TMXMessageBoxDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap&, const QString& senderName)
{
    if (!isAnyConditionSatisfied(currentValues)) {
        post(dependentControlName, kActionRemoveMessageBox);
        return;
    }
    QVariantMap data = m_attributesDict;
    if (!senderName.isNull())
        data.insert(kSenderName, senderName);
    post(dependentControlName, kActionDisplayMessageBox, data);
}
