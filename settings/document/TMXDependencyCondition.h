#pragma once

#include "settings/document/TMXControl.h"

#include <optional>

// One AND-group of a rule: each named control must hold the given value, or must just have fired the given
// event (which the page puts under the control's name for that one evaluation).
class TMXDependencyCondition
{
public:
    static std::shared_ptr<TMXDependencyCondition> createFromElement(const TMXXMLElement& element);

    // Absent when no child carried "CURRENT" or "Event".
    const std::optional<TMXValueMap>& controlValues() const { return m_controlValues; }
    // "Value" or "Event", set by the last such attribute in document order.
    QLatin1String type() const { return m_type; }

    // True without control values; otherwise every named control holds its expected value.
    bool isConditionSatisfied(const TMXValueMap& values) const;

private:
    std::optional<TMXValueMap> m_controlValues;
    QLatin1String m_type;
};

using TMXDependencyConditionList = QList<std::shared_ptr<TMXDependencyCondition>>;
