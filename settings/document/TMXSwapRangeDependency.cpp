/*
 * Decides when two number controls trade ranges, by comparing whether the rule holds for the
 * current values with whether it holds for the firmware values. Loading keeps the control names
 * from the element; each later notification posts a swap, its undoing or a reminder of a swap in
 * force. The swapped flag carries over from one notification to the next, so the outcome depends
 * on earlier ones too.
 */
#include "settings/document/TMXSwapRangeDependency.h"

#include "settings/document/TMXDependencyConstants.h"

using namespace TMXDependencyConstants;

void TMXSwapRangeDependency::assignXMLElement(const TMXXMLElement& element)
{
    TMXDependency::assignXMLElement(element);
    for (const TMXXMLElement& value : element.childElements(kValue)) {
        QVariantMap swap;
        for (const TMXXMLElement& child : value.childElements()) {
            if (child.isNamed(kFrom) || child.isNamed(kTo))
                swap.insert(child.name(), child.textContent());
        }
        // Each Value element replaces the map of the one before, so the last one counts. One
        // without From or To still leaves an empty map, which actionData treats differently from
        // no map.
        m_swapDict = swap;
    }
}

bool TMXSwapRangeDependency::isControlInCondition(const QString& controlName) const
{
    if (!dependencyConditions())
        return false;
    for (const auto& condition : *dependencyConditions()) {
        if (condition.controlValues() && condition.controlValues()->contains(controlName))
            return true;
    }
    return false;
}

QVariant TMXSwapRangeDependency::actionData() const
{
    if (!m_swapDict)
        return {};
    QVariantMap data = *m_swapDict;
    if (dependencyConditions() && !dependencyConditions()->isEmpty()) {
        const auto& values = dependencyConditions()->first().controlValues();
        if (values) {
            QVariantMap conditions;
            for (const auto& [name, value] : *values)
                conditions.insert(name, value);
            data.insert(kConditions, conditions);
        }
    }
    return data;
}

void TMXSwapRangeDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName)
{
    // A null name means there is no sender; an empty but non-null one goes on to the condition
    // check below.
    if (senderName.isNull()) {
        if (m_alreadySwapped)
            post(dependentControlName, kActionSwapInit, actionData());
        return;
    }
    if (!isControlInCondition(senderName))
        return;
    const bool current = isAnyConditionSatisfied(currentValues);
    const bool firmware = isAnyConditionSatisfied(firmwareValues);
    if (current != firmware) {
        m_alreadySwapped = !m_alreadySwapped;
        post(dependentControlName, m_alreadySwapped ? kActionSwap : kActionUnSwap, actionData());
    } else if (m_alreadySwapped) {
        // Both sides agree, for instance because the current value went back to the firmware's: a
        // swap in force is undone, and without one nothing is posted.
        m_alreadySwapped = false;
        post(dependentControlName, kActionUnSwap, actionData());
    }
}
