#pragma once

#include "settings/document/TMXControlDependency.h"

#include <QHash>
#include <QSet>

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
    // What a change of the named controls can alter, at a cost that follows those rules and not the
    // document: every rule of each control that some rule naming a changed control in its conditions acts
    // on, in document order (all of that control's rules, so the last one still decides its state).
    // Rules that name no changed control would post what they posted before.
    void updateDependentControlsTouchedBy(const QSet<QString>& changedControls,
        const TMXValueMap& currentValues, const TMXValueMap& firmwareValues,
        const QString& senderName) const;

private:
    // Made at the first change rather than when the document is read.
    void indexRules() const;

    std::optional<QList<std::shared_ptr<TMXControlDependency>>> m_dependencyArray;
    mutable bool m_indexed = false;
    // A control named in conditions to the dependent controls whose rules name it.
    mutable QHash<QString, QSet<QString>> m_dependentsOfControl;
    // A dependent control's name to its entries of m_dependencyArray, in document order.
    mutable QHash<QString, QList<qsizetype>> m_entriesOfDependent;
};
