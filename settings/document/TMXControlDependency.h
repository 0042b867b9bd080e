#pragma once

#include "settings/document/TMXDependency.h"

// The rules of one dependent control, in document order.
class TMXControlDependency
{
public:
    static std::shared_ptr<TMXControlDependency> createFromElement(const TMXXMLElement& element);

    const QString& dependentControlName() const { return m_dependentControlName; }
    // Absent when the control element holds no rule.
    const std::optional<TMXDependencyList>& dependencies() const { return m_dependencies; }

    void registerForEvents(TMXValueMap& events) const;
    void updateDependentControls(const TMXValueMap& currentValues, const TMXValueMap& firmwareValues,
        const QString& senderName) const;

private:
    QString m_dependentControlName;
    std::optional<TMXDependencyList> m_dependencies;
};
