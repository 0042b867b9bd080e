#pragma once

#include "settings/document/TMXControl.h"

#include <QVariant>

// An "INTEGER", "SLIDER" (whole numbers) or "FLOAT" (decimal) setting. Values are QVariant ints for whole
// numbers and floats for decimals; an invalid QVariant is a missing attribute. The decimals of every value
// follow the decimals of "STEP".
class TMXNumber : public TMXControl
{
public:
    static std::shared_ptr<TMXNumber> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QVariant& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QVariant& value) { m_currentValue = value; }
    const QVariant& factoryValue() const { return m_factoryValue; }
    const QVariant& maxValue() const { return m_maxValue; }
    const QVariant& minValue() const { return m_minValue; }
    const QVariant& stepValue() const { return m_stepValue; }
    // Null when "UNIT" is missing.
    const QString& unit() const { return m_unit; }
    bool isInteger() const { return m_isInteger; }

    // F, the fraction digits of STEP; Wmin and Wmax, the characters before the point of MIN and MAX.
    int getFractionDigits() const;
    int getMinimumIntegerDigits() const;
    int getMaximumIntegerDigits() const;
    bool isNegativeNumberAllowed() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;

    // The usual decimal form without trailing zeros: 5.0 gives 5, 215.9 gives 215.9 (seven significant
    // digits for decimals); an invalid value counts as 0.
    static QString shortestText(const QVariant& value);
    // The number of a text read as the platform reads it, as an int or a float.
    static QVariant numberFromText(const QString& text, bool isInteger);

private:
    static int integerDigitsOf(const QVariant& value);

    QVariant m_currentValue;
    QVariant m_factoryValue;
    QVariant m_maxValue;
    QVariant m_minValue;
    QVariant m_stepValue;
    QString m_unit;
    bool m_isInteger = false;
};
