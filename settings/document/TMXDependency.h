#pragma once

#include "settings/document/TMXDependencyCondition.h"

#include <QVariant>

// The base of every dependency rule: its conditions (OR of AND-groups) and how it acts. One evaluation of a
// rule posts at most one "TMXUpdateDependentControlValue", delivered before the evaluation returns.
class TMXDependency
{
public:
    virtual ~TMXDependency() = default;

    QLatin1String dependencyType() const { return m_dependencyType; }
    // Absent when the rule has no "Condition" child.
    const std::optional<TMXDependencyConditionList>& dependencyConditions() const
    {
        return m_dependencyConditions;
    }

    // Reads the rule's "Condition" children; subclasses read their own parts after it.
    virtual void assignXMLElement(const TMXXMLElement& element);
    // Evaluates the rule for the dependent control and posts its action. Rules use what they need of the
    // maps and the sender (null: no sender).
    virtual void notifyDependentControlName(const QString& dependentControlName,
        const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName)
        = 0;
    // Only Disable, Enable, Hide and ShowWindow rules wait for events.
    virtual bool registersEvents() const { return false; }
    // Adds the control and event of each one-entry event condition.
    void registerForEvents(TMXValueMap& events) const;

    // A rule without conditions never holds.
    bool isAnyConditionSatisfied(const TMXValueMap& values) const;

protected:
    void setDependencyType(QLatin1String type) { m_dependencyType = type; }
    // Posts the action with its data for the dependent control.
    static void post(const QString& dependentControlName, const QString& action, const QVariant& data = {});

private:
    QLatin1String m_dependencyType;
    std::optional<TMXDependencyConditionList> m_dependencyConditions;
};

using TMXDependencyList = QList<std::shared_ptr<TMXDependency>>;
