#pragma once

#include "settings/document/TMXCheckBoxEntry.h"
#include "settings/document/TMXControl.h"

#include <optional>

// A "CHECKBOX" setting: two entries, one for each state of the box.
class TMXCheckBox : public TMXControl
{
public:
    static std::shared_ptr<TMXCheckBox> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    const QString& factoryValue() const { return m_factoryValue.value(); }
    // A click needs the device login.
    bool adminRequired() const { return m_adminRequired; }
    // Read from the element at the first question.
    const QList<std::shared_ptr<TMXCheckBoxEntry>>& checkBoxEntries() const;

    // The first entry with that value shows "On" or "Enable".
    bool getStateForValue(const QString& value) const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;

private:
    QString m_currentValue;
    TMXDeferredAttribute m_factoryValue {TMXSettings::kFACTORY};
    bool m_adminRequired = false;
    mutable std::optional<QList<std::shared_ptr<TMXCheckBoxEntry>>> m_checkBoxEntries;
};
