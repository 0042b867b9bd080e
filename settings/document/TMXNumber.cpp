/*
 * Reads a number setting and its limits as ints or floats, depending on the type attribute, and
 * turns them back into text. The digit counts that shape the written value are not stored but
 * worked out from the shortest text of the minimum and the step. The value map gets the shortest
 * text, while the element gets the padded, fixed-decimal form.
 */
#include "settings/document/TMXNumber.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXUtilityMethods.h"

using namespace TMXSettings;

std::shared_ptr<TMXNumber> TMXNumber::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto number = TMXModelObjects::make<TMXNumber>();
    number->assignXMLElement(element);
    return number;
}

QVariant TMXNumber::numberFromText(const QString& text, bool isInteger)
{
    // The bytes are held in a local so that the pointer passed below stays valid while the number
    // is read.
    const QByteArray bytes = text.toUtf8();
    if (isInteger)
        return QVariant(TMXUtilityMethods::integerValue(bytes.constData()));
    return QVariant(TMXUtilityMethods::decimalValue(bytes.constData()));
}

void TMXNumber::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    const char* type = nullptr;
    const char* unit = nullptr;
    const char* current = nullptr;
    const char* factory = nullptr;
    const char* maximum = nullptr;
    const char* minimum = nullptr;
    const char* step = nullptr;
    element.readRawAttributes({{kTYPE, &type}, {kUNIT, &unit}, {kCURRENT, &current},
        {kFACTORY, &factory}, {kMAX, &maximum}, {kMIN, &minimum}, {kSTEP, &step}});
    const QLatin1String typeName(type ? type : "");
    // Must be settled before the values are read, because it picks int or float for each of them.
    // A missing type gives decimals.
    m_isInteger = typeName == kINTEGER || typeName == kSLIDER;
    m_unit = unit ? QString::fromUtf8(unit) : QString();
    // Read from the document's own text: no string is made for a number.
    const auto read = [this](const char* text, QVariant& field) {
        if (text) {
            field = m_isInteger ? QVariant(TMXUtilityMethods::integerValue(text))
                                : QVariant(TMXUtilityMethods::decimalValue(text));
        }
    };
    read(current, m_currentValue);
    read(factory, m_factoryValue);
    read(maximum, m_maxValue);
    read(minimum, m_minValue);
    read(step, m_stepValue);
}

// Seven digits hide the float's rounding error, so 215.9 does not come out as 215.8999939. Where
// that form turns to an exponent, the fixed form is used and trimmed: 0.00001 gives "1e-05", then
// "0.0000100", then "0.00001"; ten million ends as "10000000", its point removed last.
QString TMXNumber::shortestText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        QString text = QString::number(number, 'g', 7);
        if (text.contains(QLatin1Char('e'))) {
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

// A minus sign counts as a character: -10 gives 3, and 0.5 gives 1.
int TMXNumber::integerDigitsOf(const QVariant& value)
{
    const QString text = shortestText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return int(point < 0 ? text.size() : point);
}

// A step of 0.25 gives 2. A step written as 1.0 gives 0, since its shortest text is "1", and so
// does a missing step.
int TMXNumber::getFractionDigits() const
{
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
    // One limit below zero is enough; a missing limit counts as 0.
    if (m_isInteger)
        return m_minValue.toInt() < 0 || m_maxValue.toInt() < 0;
    return m_minValue.toFloat() < 0 || m_maxValue.toFloat() < 0;
}

void TMXNumber::updateXMLNode()
{
    // An element without a current attribute is not given one.
    if (!controlXmlElement().hasAttribute(kCURRENT))
        return;
    // The width is a least width for the whole text, filled with spaces on the left. With a
    // minimum of 10, the integer 5 is written as " 5"; with a step of 0.1 as well, the decimal 5.5
    // already has three characters and gets no filling.
    const int width = getMinimumIntegerDigits();
    QString text;
    if (m_isInteger)
        text = QString::asprintf("%*d", width, m_currentValue.toInt());
    else
        text = QString::asprintf("%*.*f", width, getFractionDigits(), double(m_currentValue.toFloat()));
    writeCurrentAttribute(text);
}

void TMXNumber::fillControlCurrentValue(TMXValueMap& values) const
{
    if (m_currentValue.isValid())
        values.insert(controlName(), shortestText(m_currentValue));
}
