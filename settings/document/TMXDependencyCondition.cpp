/*
 * Turns a condition element into a short list of control names with expected values, then tests
 * that list against a value map. All entries must match for the condition to hold. Each child
 * element gives one name, and its attribute decides whether a value or an event is expected.
 */
#include "settings/document/TMXDependencyCondition.h"

#include "settings/document/TMXDependencyConstants.h"
#include "settings/document/TMXSettingsConstants.h"

TMXDependencyCondition TMXDependencyCondition::createFromElement(const TMXXMLElement& element)
{
    TMXDependencyCondition condition;
    TMXConditionValues values;
    for (const TMXXMLElement& child : element.childElements()) {
        const char* current = nullptr;
        const char* event = nullptr;
        child.readRawAttributes({{TMXSettings::kCURRENT, &current}, {TMXDependencyConstants::kEvent, &event}});
        if (!current && !event)
            continue;
        const QString name = child.name();
        if (current) {
            values.set(name, QString::fromUtf8(current));
            condition.m_type = TMXDependencyConstants::kValueType;
        }
        // The event is stored second and so wins: a child with CURRENT "1" and Event "Click" ends
        // as "Click" with the event type.
        if (event) {
            values.set(name, QString::fromUtf8(event));
            condition.m_type = TMXDependencyConstants::kEventType;
        }
    }
    if (!values.isEmpty())
        condition.m_controlValues = std::move(values);
    return condition;
}

bool TMXDependencyCondition::isConditionSatisfied(const TMXValueMap& values) const
{
    if (!m_controlValues)
        return true;
    bool satisfied = true;
    for (const auto& [name, expected] : *m_controlValues) {
        const auto found = values.constFind(name);
        // A control missing from the map fails like a wrong value. Expecting A=1 and B=2, a map
        // with only A=1 does not satisfy.
        if (found == values.cend() || found.value() != expected)
            satisfied = false;
    }
    return satisfied;
}

void TMXConditionValues::set(QString name, QString value)
{
    // A repeated name keeps its first position: A=1, B=2, A=3 becomes A=3, B=2.
    for (Entry& entry : m_entries) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(std::move(name), std::move(value));
}

const QString* TMXConditionValues::find(const QString& name) const
{
    // The pointer leads into the list itself, so a later set may change its text or leave it
    // dangling.
    for (const Entry& entry : m_entries) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}
