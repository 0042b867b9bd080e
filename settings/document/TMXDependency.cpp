/*
 * Holds what all rule kinds share: reading the conditions, testing them against a value map,
 * collecting the events they wait for and posting the resulting action. The conditions are
 * alternatives, so testing stops at the first one that holds.
 */
#include "settings/document/TMXDependency.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXDependencyNotification.h"

void TMXDependency::assignXMLElement(const TMXXMLElement& element)
{
    TMXCollectedList<TMXDependencyCondition> conditions;
    for (const TMXXMLElement& child : element.childElements(TMXDependencyConstants::kCondition))
        conditions.append(TMXDependencyCondition::createFromElement(child));
    // Without a condition child the member stays as it was, so absent on a fresh rule.
    if (!conditions.isEmpty())
        m_dependencyConditions = conditions.take();
}

void TMXDependency::registerForEvents(TMXValueMap& events) const
{
    if (!registersEvents() || !m_dependencyConditions)
        return;
    for (const auto& condition : *m_dependencyConditions) {
        const auto& values = condition.controlValues();
        // A group that names two controls is skipped even when its type is event, as is one
        // without values.
        if (condition.type() == TMXDependencyConstants::kEventType && values && values->size() == 1)
            events.insert(values->first().first, values->first().second);
    }
}

bool TMXDependency::isAnyConditionSatisfied(const TMXValueMap& values) const
{
    if (!m_dependencyConditions)
        return false;
    for (const auto& condition : *m_dependencyConditions) {
        // A condition without control values counts as satisfied, so one empty condition makes the
        // whole rule hold.
        if (condition.isConditionSatisfied(values))
            return true;
    }
    return false;
}

void TMXDependency::post(const QString& dependentControlName, const QString& action, const QVariant& data)
{
    TMXDependencyNotification notification;
    notification.setDependentControlName(dependentControlName);
    notification.setActionName(action);
    notification.setActionUserData(data);
    notification.post();
}
