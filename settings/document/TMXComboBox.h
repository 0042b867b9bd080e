#pragma once

#include "settings/document/TMXComboEntry.h"
#include "settings/document/TMXControl.h"

#include <QStringList>

#include <optional>

// A "COMBOBOX" setting: one of several named entries. The only setting that gives the dependency engine a
// firmware value: the "CURRENT" the device delivered, never changed afterwards.
class TMXComboBox : public TMXControl
{
public:
    static std::shared_ptr<TMXComboBox> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    const QString& factoryValue() const { return m_factoryValue.value(); }
    const QString& firmwareValue() const { return m_firmwareValue; }
    // Read from the element at the first question: a page's entries are needed only once it is shown.
    const QList<std::shared_ptr<TMXComboEntry>>& comboEntries() const;
    // The pieces of "DisabledItem" (empty ones included); nothing when the attribute is missing.
    const std::optional<QStringList>& disabledItems() const { return m_disabledItems; }

    bool isItemDisabled(const QString& value) const;
    std::shared_ptr<TMXComboEntry> getComboEntryForValue(const QString& value) const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;

private:
    QString m_currentValue;
    TMXDeferredAttribute m_factoryValue {TMXSettings::kFACTORY};
    QString m_firmwareValue;
    mutable std::optional<QList<std::shared_ptr<TMXComboEntry>>> m_comboEntries;
    std::optional<QStringList> m_disabledItems;
};
