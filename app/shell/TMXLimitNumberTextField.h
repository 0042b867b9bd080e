#pragma once

#include "app/shell/TMXEditingField.h"

#include <QVariant>

// A field for whole or decimal numbers with a range, digits and sign rules. While typing, a text with a
// character that is not allowed, a second point or more characters than the limit puts back the text from
// the beginning of editing; leaving the field with a value out of range puts back the nearest bound. Posts
// "TMXControlValueChanged" (object: the field) at every end of editing. Main thread only.
class TMXLimitNumberTextField : public TMXEditingField
{
public:
    explicit TMXLimitNumberTextField(QWidget* parent = nullptr);

    // These three make the field its own delegate.
    void setLengthLimit(int limit);
    // A number, or an invalid QVariant for none (counted as 0).
    void setMinValue(const QVariant& value);
    void setMaxValue(const QVariant& value);
    void setDivisibleConstraints(const QVariant& value);

    void setIsInteger(bool isInteger) { m_isInteger = isInteger; }
    void setMaxFractionDigits(int digits) { m_maxFractionDigits = digits; }
    void setMaxIntegerDigits(int digits) { m_maxIntegerDigits = digits; }
    void setIsNegativeNumberAllowed(bool allowed) { m_isNegativeNumberAllowed = allowed; }
    void setFloatMultiplier(int multiplier) { m_floatMultiplier = multiplier; }
    void setStepValue(const QVariant& value) { m_stepValue = value; }
    void setPreviousString(const QString& text) { m_previousString = text; }

    bool isInteger() const { return m_isInteger; }
    const QVariant& minValue() const { return m_minValue; }
    const QVariant& maxValue() const { return m_maxValue; }
    const QVariant& divisibleConstraints() const { return m_divisibleConstraints; }
    const QString& previousString() const { return m_previousString; }
    int maxFractionDigits() const { return m_maxFractionDigits; }
    int maxIntegerDigits() const { return m_maxIntegerDigits; }
    int lengthLimit() const { return m_lengthLimit; }
    bool isNegativeNumberAllowed() const { return m_isNegativeNumberAllowed; }
    int floatMultiplier() const { return m_floatMultiplier; }
    const QVariant& stepValue() const { return m_stepValue; }

    // The number field that last handled a change; null before any.
    static TMXLimitNumberTextField* getNotificationObject();

    // Every character allowed and, for decimals, at most one point.
    bool isStringValid(const QString& text) const;
    // The full check of the shown text; prepares the nearest bound as previousString when out of range.
    bool isViolation();
    // The sign is misused: several or a misplaced "-", or minus zero. Always false without negatives.
    bool checkSpecificPatternsIn(const QString& text) const;
    // A scaled whole number as decimal text, with maxFractionDigits after the point.
    QString getFloatStringFrom(int number) const;

    // The platform's reading of a number text: leading blanks, sign and digits (and for a decimal, the
    // point and exponent); 0 when there is no number.
    static int intValue(const QString& text);
    static float floatValue(const QString& text);

protected:
    void controlTextDidBeginEditing(const QString& textBeforeEditing) override;
    void controlTextDidChange() override;
    void controlTextDidEndEditing() override;

private:
    bool m_isInteger = false;
    QVariant m_minValue;
    QVariant m_maxValue;
    QVariant m_divisibleConstraints;
    QString m_previousString;
    int m_maxFractionDigits = 0;
    int m_maxIntegerDigits = 0;
    int m_lengthLimit = 0;
    bool m_isNegativeNumberAllowed = false;
    int m_floatMultiplier = 0;
    QVariant m_stepValue;
};
