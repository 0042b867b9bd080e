#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXCheckBox.h"

#include "app/shell/TMXInterceptCheckBox.h"

class TMXSettingLabel;

// The view of a check-box setting: its caption and the box, ticked for the entry that shows "On" or
// "Enable". A box that needs the administrator lets a click through only once the device login is known.
// 500 by 35 points.
class TMXCheckBoxControl : public TMXView, public TMXInterceptCheckBoxDelegate
{
public:
    static TMXCheckBoxControl* createControl(
        const std::shared_ptr<TMXCheckBox>& checkBox, int xIndentPosition);

    const std::shared_ptr<TMXCheckBox>& checkBox() const { return m_checkBox; }
    TMXInterceptCheckBox* checkBoxButton() const { return m_checkBoxButton; }

    // The value of the first entry whose value contains "On" (ticked) or "Off" (clear); else the value of
    // the entry that a save would write, so a box whose values hold neither word still shows its device
    // value as unchanged; null when there is none either.
    QString currentValue() override;
    void saveValue() override;
    void setDefaultValues() override;
    void setEnabled(bool enabled) override;
    void setValuesForControlName(const QString& controlName, const QVariant& values) override;
    void resetValues() override;
    // A read-only setting is never modified nor dirty.
    bool isModified() override;
    bool isDirty() override;

    void valueChanged();
    bool buttonShouldChangeState(TMXInterceptCheckBox* checkBox) override;

private:
    TMXCheckBoxControl(const std::shared_ptr<TMXCheckBox>& checkBox, int xIndentPosition);
    // The entry whose text is "On" or "Enable" (ticked), "Off" or "Disable" (clear).
    std::shared_ptr<TMXCheckBoxEntry> entryShowingState(bool ticked) const;

    std::shared_ptr<TMXCheckBox> m_checkBox;
    TMXSettingLabel* m_label = nullptr;
    TMXInterceptCheckBox* m_checkBoxButton = nullptr;
};
