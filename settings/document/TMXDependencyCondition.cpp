#include "settings/document/TMXDependencyCondition.h"

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXSettingsConstants.h"

std::shared_ptr<TMXDependencyCondition> TMXDependencyCondition::createFromElement(
    const TMXXMLElement& element)
{
    auto condition = std::make_shared<TMXDependencyCondition>();
    TMXValueMap values;
    for (const TMXXMLElement& child : element.childElements()) {
        const char* current = nullptr;
        const char* event = nullptr;
        child.readRawAttributes({{TMXSettings::kCURRENT, &current}, {TMXDependencyConstants::kEvent, &event}});
        if (!current && !event)
            continue;
        const QString name = child.name();
        if (current) {
            values.insert(name, QString::fromUtf8(current));
            condition->m_type = TMXDependencyConstants::kValueType;
        }
        if (event) {
            values.insert(name, QString::fromUtf8(event));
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
