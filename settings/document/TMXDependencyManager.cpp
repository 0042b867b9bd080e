/*
 * Builds the rules of all dependent controls and evaluates them against value maps, either the
 * whole list or just the part a change can reach. The narrow pass relies on two tables: from a
 * control named in conditions to its dependents, and from a dependent to its positions in the
 * list. They are made when first needed and again after a new element is assigned. Results leave
 * as notices posted by the rules, not as return values.
 */
#include "settings/document/TMXDependencyManager.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXModelObjects.h"

#include <algorithm>

std::shared_ptr<TMXDependencyManager> TMXDependencyManager::createFromElement(const TMXXMLElement& element)
{
    auto manager = TMXModelObjects::make<TMXDependencyManager>();
    manager->assignXMLElement(element);
    return manager;
}

void TMXDependencyManager::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    TMXCollectedList<std::shared_ptr<TMXControlDependency>> controls;
    for (const TMXXMLElement& child : element.childElements())
        controls.append(TMXControlDependency::createFromElement(child));
    if (!controls.isEmpty())
        m_dependencyArray = controls.take();
    // The tables hold positions in the list, so a new list makes them stale.
    m_indexed = false;
}

void TMXDependencyManager::indexRules() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_dependentsOfControl.clear();
    m_entriesOfDependent.clear();
    if (!m_dependencyArray)
        return;
    for (qsizetype entry = 0; entry < m_dependencyArray->size(); ++entry) {
        const TMXControlDependency& control = *m_dependencyArray->at(entry);
        // One dependent may have several entries; the rising loop keeps their positions in order.
        m_entriesOfDependent[control.dependentControlName()].append(entry);
        // An absent list becomes an empty one, so the loop simply does not run.
        for (const auto& rule : control.dependencies().value_or(TMXDependencyList())) {
            for (const auto& condition :
                rule->dependencyConditions().value_or(TMXDependencyConditionList())) {
                const auto& named = condition.controlValues();
                // Such a condition names no control, so no change can lead to its rule by way of
                // it.
                if (!named)
                    continue;
                for (const auto& [name, value] : *named)
                    m_dependentsOfControl[name].insert(control.dependentControlName());
            }
        }
    }
}

void TMXDependencyManager::registerForEvents(TMXValueMap& events) const
{
    if (!m_dependencyArray)
        return;
    for (const auto& control : *m_dependencyArray)
        control->registerForEvents(events);
}

void TMXDependencyManager::updateDependentControls(
    const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName) const
{
    if (!m_dependencyArray)
        return;
    for (const auto& control : *m_dependencyArray)
        control->updateDependentControls(currentValues, firmwareValues, senderName);
}

void TMXDependencyManager::updateDependentControlsTouchedBy(const QSet<QString>& changedControls,
    const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName) const
{
    if (!m_dependencyArray)
        return;
    // Must come before the lookups below, which would otherwise see empty or stale tables.
    indexRules();
    QList<qsizetype> entries;
    QSet<QString> dependents;
    for (const QString& changed : changedControls) {
        const auto found = m_dependentsOfControl.constFind(changed);
        if (found == m_dependentsOfControl.cend())
            continue;
        for (const QString& dependent : *found) {
            // A dependent reached through two changed controls is taken once; otherwise its rules
            // would post twice.
            if (!dependents.contains(dependent)) {
                dependents.insert(dependent);
                entries += m_entriesOfDependent.value(dependent);
            }
        }
    }
    // Hashes and sets have no fixed order, so sorting restores the document's. If one dependent
    // gave entries 0 and 3 and the next gave 1, the list 0, 3, 1 becomes 0, 1, 3.
    std::sort(entries.begin(), entries.end());
    for (const qsizetype entry : std::as_const(entries))
        m_dependencyArray->at(entry)->updateDependentControls(currentValues, firmwareValues, senderName);
}
