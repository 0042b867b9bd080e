#include "settings/document/TMXDependencyCondition.h"

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXDependencyCondition> TMXDependencyCondition::createFromElement(
    const TMXXMLElement& element)
{
    auto condition = std::make_shared<TMXDependencyCondition>();
    TMXValueMap values;
    for (const TMXXMLElement& child : element.childElements()) {
        QString current = child.attribute(TMXSettings::kCURRENT);
        QString event = child.attribute(TMXDependencyConstants::kEvent);
        if (current.isNull() && event.isNull())
            continue;
        const QString name = child.name();
        if (!current.isNull()) {
            values.insert(name, std::move(current));
            condition->m_type = TMXDependencyConstants::kValueType;
        }
        if (!event.isNull()) {
            values.insert(name, std::move(event));
            condition->m_type = TMXDependencyConstants::kEventType;
        }
    }
    if (!values.isEmpty())
        condition->m_controlValues = values;
    return condition;
}

bool TMXDependencyCondition::isConditionSatisfied(const TMXValueMap& values) const
{
    if (!m_controlValues)
        return true;
    bool satisfied = true;
    for (auto it = m_controlValues->cbegin(); it != m_controlValues->cend(); ++it) {
        const auto found = values.constFind(it.key());
        if (found == values.cend() || found.value() != it.value())
            satisfied = false;
    }
    return satisfied;
}
