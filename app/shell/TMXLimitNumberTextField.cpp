/*
 * Checks a number field in two stages. While the user types, only the characters and the length
 * are tested, and refused text is replaced by m_previousString. When editing ends, isViolation()
 * tests the value itself; for a value out of range it can first put the nearest limit into
 * m_previousString, so the same restoring step then shows the limit instead of the earlier text.
 * Decimal limits are handled as scaled whole numbers and turned back into text by
 * getFloatStringFrom().
 */
#include "app/shell/TMXLimitNumberTextField.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXShellNotifications.h"
#include "model/TMXUtilityMethods.h"
#include "platform/core/NotificationCenter.h"

#include <QPointer>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The field whose text changed last. QPointer turns null when that field is destroyed, so
// getNotificationObject() can return null.
QPointer<TMXLimitNumberTextField> gNotificationObject;

const QString kDigits = QStringLiteral("0123456789");

// A decimal value as a scaled whole number; a field that was never given a multiplier scales to 0.
int scaledInteger(float value, int multiplier)
{
    return multiplier == 0 ? 0 : TMXUtilityMethods::convertFloatToInt(value, multiplier);
}

} // namespace

TMXLimitNumberTextField::TMXLimitNumberTextField(QWidget* parent)
    : TMXEditingField(parent)
{
}

void TMXLimitNumberTextField::setLengthLimit(int limit)
{
    m_lengthLimit = limit;
    makeOwnDelegate();
}

void TMXLimitNumberTextField::setMinValue(const QVariant& value)
{
    m_minValue = value;
    makeOwnDelegate();
}

void TMXLimitNumberTextField::setMaxValue(const QVariant& value)
{
    m_maxValue = value;
    makeOwnDelegate();
}

void TMXLimitNumberTextField::setDivisibleConstraints(const QVariant& value)
{
    m_divisibleConstraints = value;
    makeOwnDelegate();
}

TMXLimitNumberTextField* TMXLimitNumberTextField::getNotificationObject()
{
    return gNotificationObject.data();
}

int TMXLimitNumberTextField::intValue(const QString& text)
{
    return TMXUtilityMethods::integerValue(text.toLatin1().constData());
}

float TMXLimitNumberTextField::floatValue(const QString& text)
{
    return TMXUtilityMethods::decimalValue(text.toLatin1().constData());
}

// Tests characters, not their places: with negative numbers allowed "1-2" passes here and is
// refused by checkSpecificPatternsIn() when editing ends. Empty text passes too, so that the user
// can clear the field.
bool TMXLimitNumberTextField::isStringValid(const QString& text) const
{
    QString allowed = kDigits;
    if (!m_isInteger)
        allowed += QLatin1Char('.');
    if (m_isNegativeNumberAllowed)
        allowed += QLatin1Char('-');
    for (const QChar character : text)
        if (!allowed.contains(character))
            return false;
    // Fewer than three parts means at most one point: "1.2" has two parts, "1.2.3" has three and
    // is refused.
    return m_isInteger || text.split(QLatin1Char('.')).size() < 3;
}

void TMXLimitNumberTextField::controlTextDidBeginEditing(const QString& textBeforeEditing)
{
    m_previousString = textBeforeEditing;
}

void TMXLimitNumberTextField::controlTextDidChange()
{
    // Set before the check, so a refused keystroke also makes this the current field. In the
    // length test below both sides are unsigned, so a negative limit becomes a huge one and lets
    // any length pass.
    gNotificationObject = this;
    // Valid text is not kept: a refused keystroke goes back to the text from the beginning of editing.
    if (!isStringValid(text()) || uint32_t(text().size()) > uint32_t(m_lengthLimit))
        setText(m_previousString);
}

void TMXLimitNumberTextField::controlTextDidEndEditing()
{
    // isViolation() has to run before m_previousString is read, since it may change it.
    if (isViolation())
        setText(m_previousString);
    // Posted whether or not the text was replaced, and after the replacement, so that observers
    // read the corrected text.
    NotificationCenter::defaultCenter().postNotificationName(TMXShell::kControlValueChangedNotification,
                                                             this);
}

// True means the minus sign is misused: "--5" has two, "5-" has it in the wrong place and "-0"
// puts it before a zero. "-5" gives false.
bool TMXLimitNumberTextField::checkSpecificPatternsIn(const QString& text) const
{
    if (!m_isNegativeNumberAllowed)
        return false;
    const qsizetype minus = text.count(QLatin1Char('-'));
    if (minus > 1)
        return true;
    if (minus == 0)
        return false;
    if (!text.startsWith(QLatin1Char('-')))
        return true;
    const QString rest = text.mid(1);
    return m_isInteger ? intValue(rest) == 0 : floatValue(rest) == 0.0f;
}

bool TMXLimitNumberTextField::isViolation()
{
    const QString current = text();
    // Empty text and a misused sign leave m_previousString alone, so the text from before editing
    // comes back.
    bool violation = StringReplaceExtension::isEmptyString(current) || checkSpecificPatternsIn(current);
    if (!violation) {
        if (m_isInteger) {
            const int value = intValue(current);
            const int low = m_minValue.toInt();
            const int high = m_maxValue.toInt();
            // With limits 1 and 99, "150" sets m_previousString to "99" and "0" sets it to "1";
            // the caller then shows that limit.
            violation = value < low || value > high;
            if (value < low)
                m_previousString = QString::number(low);
            else if (value > high)
                m_previousString = QString::number(high);
        } else {
            const float value = floatValue(current);
            violation = value < m_minValue.toFloat() || value > m_maxValue.toFloat();
            const QStringList parts = current.split(QLatin1Char('.'));
            // Too many decimals are a violation even in range; no limit is chosen then, and the
            // earlier text returns.
            if (parts.size() == 2 && parts.at(1).size() > m_maxFractionDigits)
                violation = true;
            // With a multiplier of 0 all three numbers are 0, so neither branch below is taken and
            // m_previousString stays.
            const int scaled = scaledInteger(value, m_floatMultiplier);
            const int low = scaledInteger(m_minValue.toFloat(), m_floatMultiplier);
            const int high = scaledInteger(m_maxValue.toFloat(), m_floatMultiplier);
            if (scaled < low)
                m_previousString = getFloatStringFrom(low);
            else if (scaled > high)
                m_previousString = getFloatStringFrom(high);
        }
    }
    // These texts hold no digit but can pass the typing checks, so they are refused whatever the
    // limits are.
    static const QStringList kLoneSigns{QStringLiteral("-"), QStringLiteral("."), QStringLiteral("-."),
                                        QStringLiteral(".-")};
    return violation || kLoneSigns.contains(current);
}

// Undoes the scaling by placing the point m_maxFractionDigits from the right, so the multiplier
// must match that count, such as 100 for two digits. With two integer and two fraction digits, 5
// is padded to "0005", split into "00" and "05", and returned as "0.05".
QString TMXLimitNumberTextField::getFloatStringFrom(int number) const
{
    const int fraction = qMax(0, m_maxFractionDigits);
    int width = fraction + m_maxIntegerDigits;
    // Without the extra place the sign would use up one of the padding zeros.
    if (m_isNegativeNumberAllowed && number < 0)
        ++width;
    // Zero-padded after the sign, the sign counting as a character (as "%0*d" does).
    const QString digits = QString::number(std::abs(qint64(number)));
    const int signWidth = number < 0 ? 1 : 0;
    const QString padded = (number < 0 ? QStringLiteral("-") : QString())
        + digits.rightJustified(qMax<qsizetype>(width - signWidth, digits.size()), QLatin1Char('0'));
    const qsizetype point = qMax<qsizetype>(0, padded.size() - fraction);
    const QString integerPart = padded.left(point);
    const QString fractionPart = padded.mid(point);
    const int whole = intValue(integerPart);
    // The sign is added by hand because the whole part can be zero: -5 splits into "-00" and "05",
    // and the number 0 alone would lose the minus of "-0.05".
    if (number < 0)
        return QLatin1Char('-') + QString::number(std::abs(qint64(whole))) + QLatin1Char('.') + fractionPart;
    return QString::number(whole) + QLatin1Char('.') + fractionPart;
}
