#pragma once

#include "settings/TMXControlDependency.h"

// The rules of the document's "Dependencies" element. Pure model code: it evaluates against value maps
// and posts one "TMXUpdateDependentControlValue" per rule; the settings page applies them to its views.
class TMXDependencyManager : public TMXControl
{
public:
    static std::shared_ptr<TMXDependencyManager> createFromElement(const TMXXMLElement& element);

    // Absent when the element has no children.
    const std::optional<QList<std::shared_ptr<TMXControlDependency>>>& dependencyArray() const
    {
        return m_dependencyArray;
    }

    void assignXMLElement(const TMXXMLElement& element) override;
    // Control name to the event that one of its Disable, Enable, Hide or ShowWindow conditions waits for.
    void registerForEvents(TMXValueMap& events) const;
    // Every rule of every control, in document order; senderName null for an evaluation without sender.
    void updateDependentControls(const TMXValueMap& currentValues, const TMXValueMap& firmwareValues,
        const QString& senderName) const;

private:
    std::optional<QList<std::shared_ptr<TMXControlDependency>>> m_dependencyArray;
};
