/*
 * Turns a rule into one posted action for the dependent control, opening its window or resetting
 * it, with the sender's name as data.
 */
#include "settings/document/TMXShowWindowDependency.h"

#include "settings/document/TMXDependencyConstants.h"

using namespace TMXDependencyConstants;

void TMXShowWindowDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap&, const QString& senderName)
{
    QVariant data;
    // A null sender leaves the data an invalid QVariant.
    if (!senderName.isNull()) {
        m_attributesDict = QVariantMap {{kSenderName, senderName}};
        data = m_attributesDict;
    }
    post(dependentControlName, isAnyConditionSatisfied(currentValues) ? kActionShowWindow : kActionReset,
        data);
}
