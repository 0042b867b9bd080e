#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXComboBox.h"

#include <functional>

class TMXPopUpButton;
class TMXSettingLabel;

// The view of a combo-box setting: its caption and a pop-up of its entries (identifier = entry value, title
// = translated entry text). 700 by 35 points.
class TMXComboBoxControl : public TMXView
{
public:
    static TMXComboBoxControl* createControl(
        const std::shared_ptr<TMXComboBox>& comboBox, int xIndentPosition);

    const std::shared_ptr<TMXComboBox>& comboBox() const { return m_comboBox; }
    TMXPopUpButton* popUpButton() const { return m_popUpButton; }
    // Replaces the pop-up's own change handling (the emulation chooser's); an empty action restores it.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    QString titleOfSelectedItem() const;

    QString currentValue() override;
    void setCurrentValue(const QString& value);
    void populateData() override;
    void saveValue() override;
    void setDefaultValues() override;
    void setEnabled(bool enabled) override;
    // Hides the caption and the pop-up; the view keeps its place.
    void setHidden(bool hidden) override;
    void setValuesForControlName(const QString& controlName, const QVariant& values) override;
    void resetValues() override;
    void notifyChange() override { valueChanged(); }
    bool isDirty() override;

    // The user chose an entry.
    void valueChanged();
    void notifyControlForChangedOptionalAttributes();

private:
    TMXComboBoxControl(const std::shared_ptr<TMXComboBox>& comboBox, int xIndentPosition);
    void addEntry(const TMXComboEntry& entry);
    void selectTitle(const QString& title);

    std::shared_ptr<TMXComboBox> m_comboBox;
    TMXSettingLabel* m_label = nullptr;
    TMXPopUpButton* m_popUpButton = nullptr;
    std::function<void()> m_action;
};
