/*
 * Turns the child elements of one condition element into a map of control name to expected value
 * or event, and later tests that map against the values it is given.
 */
#include "settings/TMXDependencyCondition.h"

#include "settings/TMXDependencyConstants.h"
#include "settings/TMXSettingsConstants.h"

std::shared_ptr<TMXDependencyCondition> TMXDependencyCondition::createFromElement(
    const TMXXMLElement& element)
{
    auto condition = std::make_shared<TMXDependencyCondition>();
    TMXValueMap values;
    for (const TMXXMLElement& child : element.childElements()) {
        if (child.hasAttribute(TMXSettings::kCURRENT)) {
            values.insert(child.name(), child.attribute(TMXSettings::kCURRENT));
            condition->m_type = TMXDependencyConstants::kValueType;
        }
        if (child.hasAttribute(TMXDependencyConstants::kEvent)) {
            values.insert(child.name(), child.attribute(TMXDependencyConstants::kEvent));
            condition->m_type = TMXDependencyConstants::kEventType;
        }
    }
    if (!values.isEmpty())
        condition->m_controlValues = values;
    return condition;
}

bool TMXDependencyCondition::isConditionSatisfied(const TMXValueMap& values) const
{
    // An element that named no value and no event leaves no map, and such a condition holds for
    // every input.
    if (!m_controlValues)
        return true;
    bool satisfied = true;
    for (auto it = m_controlValues->cbegin(); it != m_controlValues->cend(); ++it) {
        // A control missing from the values fails the condition just as a different value does.
        const auto found = values.constFind(it.key());
        if (found == values.cend() || found.value() != it.value())
            satisfied = false;
    }
    return satisfied;
}
