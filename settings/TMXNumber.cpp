/*
 * Holds a numeric setting read from its XML element and writes the current value back as text. The
 * type read first decides whether the values are kept as integers or floats, and the texts of the
 * minimum, maximum and step supply the digit counts for formatting.
 */
#include "settings/TMXNumber.h"

#include "settings/TMXSettingsConstants.h"

#include "app/TMXLimitNumberTextField.h"

using namespace TMXSettings;

std::shared_ptr<TMXNumber> TMXNumber::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto number = std::make_shared<TMXNumber>();
    number->assignXMLElement(element);
    return number;
}

QVariant TMXNumber::numberFromText(const QString& text, bool isInteger)
{
    if (isInteger)
        return QVariant(TMXLimitNumberTextField::intValue(text));
    return QVariant(TMXLimitNumberTextField::floatValue(text));
}

void TMXNumber::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    const QString type = element.attribute(kTYPE);
    // This must be settled before the values are read, as it decides how read converts them.
    m_isInteger = type == kINTEGER || type == kSLIDER;
    if (element.hasAttribute(kSTRING))
        setDisplayString(element.attribute(kSTRING));
    if (element.hasAttribute(kUNIT))
        m_unit = element.attribute(kUNIT);
    const auto read = [&](const QString& name, QVariant& field) {
        // A missing attribute leaves the field as it was.
        if (element.hasAttribute(name))
            field = numberFromText(element.attribute(name), m_isInteger);
    };
    read(kCURRENT, m_currentValue);
    read(kFACTORY, m_factoryValue);
    read(kMAX, m_maxValue);
    read(kMIN, m_minValue);
    read(kSTEP, m_stepValue);
}

QString TMXNumber::shortestText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // Seven significant digits hide float noise, so a float 0.1 gives "0.1" and not
        // 0.10000000149.
        QString text = QString::number(number, 'g', 7);
        if (text.contains(QLatin1Char('e'))) {
            // Exponents are written out instead: 0.00001 first gives "1e-05", then "0.0000100",
            // and without its trailing zeros "0.00001". Testing for the point keeps the zeros of a
            // whole number such as 10000000.
            text = QString::number(number, 'f', 7);
            while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    }
    return QString::number(value.toInt());
}

int TMXNumber::integerDigitsOf(const QVariant& value)
{
    // A minus sign counts as a place: -10 gives 3 and 12.5 gives 2.
    const QString text = shortestText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return int(point < 0 ? text.size() : point);
}

int TMXNumber::getFractionDigits() const
{
    // A step of 0.25 gives 2 digits, a step of 1 gives none.
    const QString text = shortestText(m_stepValue);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

int TMXNumber::getMinimumIntegerDigits() const
{
    return integerDigitsOf(m_minValue);
}

int TMXNumber::getMaximumIntegerDigits() const
{
    return integerDigitsOf(m_maxValue);
}

bool TMXNumber::isNegativeNumberAllowed() const
{
    if (m_isInteger)
        return m_minValue.toInt() < 0 || m_maxValue.toInt() < 0;
    return m_minValue.toFloat() < 0 || m_maxValue.toFloat() < 0;
}

void TMXNumber::updateXMLNode()
{
    if (!controlXmlElement().hasAttribute(kCURRENT))
        return;
    const int width = getMinimumIntegerDigits();
    QString text;
    // The width only pads with leading spaces and never cuts: with a minimum of 10, the value 5
    // becomes " 5" and 100 stays "100".
    if (m_isInteger)
        text = QString::asprintf("%*d", width, m_currentValue.toInt());
    else
        text = QString::asprintf("%*.*f", width, getFractionDigits(), double(m_currentValue.toFloat()));
    writeCurrentAttribute(text);
}

void TMXNumber::fillControlCurrentValue(TMXValueMap& values) const
{
    // Unlike the XML text, this one is not padded, and a value that was never set is not entered.
    if (m_currentValue.isValid())
        values.insert(controlName(), shortestText(m_currentValue));
}
