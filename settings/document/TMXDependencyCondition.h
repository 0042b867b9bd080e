#pragma once

#include "settings/document/TMXControl.h"

#include <QVarLengthArray>

#include <optional>
#include <utility>

// The values an AND-group names, each control once with the last value given, in document order. A rule
// names one to three controls: a short list held in place beats a map made for each.
class TMXConditionValues
{
public:
    using Entry = std::pair<QString, QString>;

    // Replaces the value of a name already held.
    void set(QString name, QString value);
    // The value held for the name; null when the name is not held.
    const QString* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const Entry* begin() const { return m_entries.cbegin(); }
    const Entry* end() const { return m_entries.cend(); }
    const Entry& first() const { return m_entries.first(); }

private:
    QVarLengthArray<Entry, 2> m_entries;
};

// One AND-group of a rule: each named control must hold the given value, or must just have fired the given
// event (which the page puts under the control's name for that one evaluation).
class TMXDependencyCondition
{
public:
    static TMXDependencyCondition createFromElement(const TMXXMLElement& element);

    // Absent when no child carried "CURRENT" or "Event".
    const std::optional<TMXConditionValues>& controlValues() const { return m_controlValues; }
    // "Value" or "Event", set by the last such attribute in document order.
    QLatin1String type() const { return m_type; }

    // True without control values; otherwise every named control holds its expected value.
    bool isConditionSatisfied(const TMXValueMap& values) const;

private:
    std::optional<TMXConditionValues> m_controlValues;
    QLatin1String m_type;
};

using TMXDependencyConditionList = QList<TMXDependencyCondition>;
