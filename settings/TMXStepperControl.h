#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXNumber.h"

class QLabel;
class TMXLimitNumberTextField;
class TMXSettingLabel;
class TMXStepper;

// The view of a number setting: caption, a number field that refuses what the limits forbid, a stepper and
// the range with its unit. Decimals are carried as scaled integers: the stepper counts in units of the last
// decimal (multiplier 10^F). Two such views can trade ranges and values (a SwapRange rule). The paper
// variant is the narrow one of the paper table. 700 (paper: 280) by 35 points.
class TMXStepperControl : public TMXView
{
public:
    static TMXStepperControl* createControl(
        const std::shared_ptr<TMXNumber>& number, int xIndentPosition, bool isForPaperOption);
    ~TMXStepperControl() override;

    const std::shared_ptr<TMXNumber>& number() const { return m_number; }
    TMXStepperControl* swappedControl() const { return m_swappedControl; }
    void setSwappedControl(TMXStepperControl* control) { m_swappedControl = control; }
    TMXLimitNumberTextField* stepperTextField() const { return m_stepperTextField; }
    TMXStepper* stepper() const { return m_stepper; }
    // Null when the setting lacks MIN or MAX.
    QLabel* limits() const { return m_limits; }
    int floatMultiplier() const { return m_floatMultiplier; }
    void setFloatMultiplier(int multiplier) { m_floatMultiplier = multiplier; }

    QString currentValue() override;
    void saveValue() override;
    void setDefaultValues() override;
    bool isDirty() override;
    bool isViolation() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const;
    void swapWithControl(TMXView* other) override;
    void swapInitWithControl(TMXView* other) override;
    void unSwapWithControl(TMXView* other) override;

    // Gives the field and the stepper the limits of that number, scaled with this view's multiplier.
    void updateControlsWithNumber(const TMXNumber& number);
    void setLabel(const QString& text);
    void setStringValue(const QString& text);

    void calculateMultiplier();
    // S(f) with this view's multiplier.
    int convertFloatToInt(float value) const;
    // The stepper's increment for that number, scaled with this view's multiplier; at least 1.
    int increment(const TMXNumber& number) const;
    // The text of a scaled integer, with the fraction digits, integer digits and sign of this view's number.
    QString getFloatStringFrom(int value) const;

    // Handlers of the field's notices and of the stepper.
    void textDidChange();
    void textDidEndEditing();
    void setValue();

private:
    TMXStepperControl(const std::shared_ptr<TMXNumber>& number, int xIndentPosition, bool isForPaperOption);
    // The field's value: its integer, or S of its decimal.
    int fieldValue() const;
    // The value as the field shows it: an integer, or the text of its scaled decimal.
    QString fieldTextFor(const QVariant& value, bool isInteger) const;
    QString limitsText(const TMXNumber& number, bool translateUnit, bool scaledDecimals) const;
    void exchangeValuesWith(TMXStepperControl* other, bool isInteger);

    std::shared_ptr<TMXNumber> m_number;
    TMXStepperControl* m_swappedControl = nullptr;
    TMXSettingLabel* m_label = nullptr;
    TMXStepper* m_stepper = nullptr;
    TMXLimitNumberTextField* m_stepperTextField = nullptr;
    QLabel* m_limits = nullptr;
    int m_floatMultiplier = 1;
};
