/*
 * Posts one of two actions at each notification, chosen by the current values alone; firmware
 * values and sender play no part.
 */
#include "settings/document/TMXToggleDependency.h"

void TMXToggleDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap&, const QString&)
{
    post(dependentControlName, isAnyConditionSatisfied(currentValues) ? m_whenHolding : m_otherwise);
}
