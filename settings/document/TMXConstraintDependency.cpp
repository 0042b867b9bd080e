/*
 * Reads the allowed values from the names of the grandchildren under the value element, then posts
 * either that restriction or its removal for the dependent control, depending on the current
 * values alone.
 */
#include "settings/document/TMXConstraintDependency.h"

#include "settings/document/TMXDependencyConstants.h"

using namespace TMXDependencyConstants;

void TMXConstraintDependency::assignXMLElement(const TMXXMLElement& element)
{
    TMXDependency::assignXMLElement(element);
    for (const TMXXMLElement& value : element.childElements(kValue)) {
        // Clearing for each value element makes the last one win: one listing A and B followed by
        // one listing C leaves just C.
        m_valuesArray.clear();
        for (const TMXXMLElement& allowed : value.childElements())
            m_valuesArray.append(allowed.name());
    }
}

void TMXConstraintDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap&, const QString&)
{
    // With no condition met, the restriction is lifted whatever values were listed.
    if (!isAnyConditionSatisfied(currentValues))
        post(dependentControlName, kActionResetValues);
    else if (m_valuesArray.isEmpty())
        post(dependentControlName, kActionSetValues);
    else
        post(dependentControlName, kActionSetValues, m_valuesArray);
}
