/*
 * Edits a number setting through a text field and a stepper that follow each other. The stepper
 * counts in whole numbers, so decimals are scaled by m_floatMultiplier: 1.25 with two fraction
 * digits is 125. Typing reaches the stepper through textDidChange, and an arrow reaches the field
 * through setValue, where the field may reject the value. Two controls can also trade texts and
 * limits while each keeps its own model object; saveValue writes the text to that model.
 */
#include "settings/TMXStepperControl.h"

#include "settings/TMXSettingLabel.h"
#include "settings/TMXStepper.h"

#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "model/TMXUtilityMethods.h"
#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A device bound moved by one step, without overflowing at the ends of the int range.
int widened(int bound, qint64 by)
{
    // The sum is made in 64 bits and cut back: INT_MAX moved by 1 stays INT_MAX.
    return int(std::clamp<qint64>(qint64(bound) + by, INT_MIN, INT_MAX));
}

// A setting without MAX has no upper limit of its own: it may use the nine digits that its scaled
// integers hold (a missing limit would otherwise count as 0 and make every value a violation).
constexpr int kUnlimitedDigits = 9;

QVariant maximumOf(const TMXNumber& number)
{
    if (number.maxValue().isValid())
        return number.maxValue();
    // Two fraction digits leave seven integer digits, so the largest value is 9999999; with none
    // it is 999999999.
    const int digits = kUnlimitedDigits - number.getFractionDigits();
    const double largest = std::pow(10.0, std::max(digits, 1)) - 1;
    return number.isInteger() ? QVariant(int(largest)) : QVariant(float(largest));
}

int maximumIntegerDigitsOf(const TMXNumber& number)
{
    if (number.maxValue().isValid())
        return number.getMaximumIntegerDigits();
    // Has to agree with maximumOf, or the field's digit limit and its maximum would contradict
    // each other.
    return std::max(kUnlimitedDigits - number.getFractionDigits(), 1);
}

} // namespace

TMXStepperControl* TMXStepperControl::createControl(
    const std::shared_ptr<TMXNumber>& number, int xIndentPosition, bool isForPaperOption)
{
    return new TMXStepperControl(number, xIndentPosition, isForPaperOption);
}

TMXStepperControl::TMXStepperControl(
    const std::shared_ptr<TMXNumber>& number, int xIndentPosition, bool isForPaperOption)
    : m_number(number)
{
    setFrameSize(isForPaperOption ? 280 : 700, 35);
    const TMXNumber& n = *number;
    const bool negatives = n.isNegativeNumberAllowed();
    const int fractionDigits = n.getFractionDigits();
    const int maxIntegerDigits = maximumIntegerDigitsOf(n);

    m_label = new TMXSettingLabel(
        n.displayString().isEmpty() ? QString() : TMXSettingLabel::captionFor(n.displayString()));
    m_stepperTextField = new TMXLimitNumberTextField;
    m_stepperTextField->setObjectName(n.controlName());
    m_stepperTextField->setIsInteger(n.isInteger());
    m_stepperTextField->setIsNegativeNumberAllowed(negatives);
    m_stepperTextField->setMinValue(n.minValue());
    m_stepperTextField->setMaxValue(maximumOf(n));
    m_stepperTextField->setMaxFractionDigits(fractionDigits);
    m_stepperTextField->setStepValue(n.stepValue());
    m_stepperTextField->setMaxIntegerDigits(maxIntegerDigits);
    // Has to run before the first conversion below, since increment() and convertFloatToInt()
    // scale by this multiplier.
    calculateMultiplier();
    m_stepperTextField->setFloatMultiplier(m_floatMultiplier);
    const int signRoom = negatives ? 1 : 0;
    // Decimals need room for the point, and negative numbers for the sign: three integer and two
    // fraction digits with a sign make 3 + 2 + 1 + 1 = 7, as in "-123.45".
    m_stepperTextField->setLengthLimit(
        n.isInteger() ? maxIntegerDigits + signRoom : maxIntegerDigits + fractionDigits + 1 + signRoom);

    m_stepper = new TMXStepper;
    m_stepper->setObjectName(n.controlName() + QStringLiteral("Stepper"));
    // Opens the stepper's initial range of 0 to 59 first, so that the bounds set below do not
    // cross an old one on the way.
    m_stepper->setMinValue(INT_MIN);
    m_stepper->setMaxValue(INT_MAX);
    m_stepper->setIncrement(increment(n));
    // The stepper may go one step past the setting's limits on each side: for 0 to 10 in steps of
    // 1 it runs from -1 to 11. Up at 10 thus gives 11, which setValue() puts to the field's
    // violation check instead of the stepper stopping silently.
    m_stepper->setMinValue(widened(convertFloatToInt(n.minValue().toFloat()), -m_stepper->increment()));
    m_stepper->setMaxValue(widened(convertFloatToInt(maximumOf(n).toFloat()), m_stepper->increment()));
    m_stepper->setValue(convertFloatToInt(n.currentValue().toFloat()));
    m_stepper->setAction([this] { setValue(); });
    m_stepperTextField->setText(fieldTextFor(n.currentValue(), n.isInteger()));

    // Without both bounds there is no limits text, and m_limits stays null; later uses have to
    // check it.
    if (n.minValue().isValid() && n.maxValue().isValid()) {
        m_limits = new TMXSettingLabel(limitsText(n, true, true));
        m_limits->setObjectName(n.controlName() + QStringLiteral("Limits"));
    }

    if (!isForPaperOption) {
        // The indent is taken off so that fields line up: with an indent of 20 the field starts at
        // 270 here, which is 290 again once the view is moved right by 20.
        const qreal fieldX = 285 - xIndentPosition + 5;
        addSubview(m_label, QRectF(0, 13, 285 - xIndentPosition, 18));
        addSubview(m_stepperTextField, QRectF(fieldX, 13, 192, 22));
        addSubview(m_stepper, QRectF(fieldX + 192 + 2, 13, 22, 22));
        if (m_limits)
            addSubview(m_limits, QRectF(fieldX + 192 + 2 + 22 + 5, 13, 200, 18));
    } else {
        // With no indent the field starts at 75 and the arrows at 127, three points inside the
        // field's right edge.
        const qreal fieldX = int(130 - xIndentPosition - 55);
        const qreal stepperX = int(fieldX + 55 - 3);
        addSubview(m_label, QRectF(0, 13, 130, 18));
        addSubview(m_stepperTextField, QRectF(fieldX, 13, 55, 22));
        if (m_limits)
            // After the arrows, which fill their whole frame here.
            addSubview(m_limits, QRectF(stepperX + 30 + 2, 13, 150, 18));
        addSubview(m_stepper, QRectF(stepperX, 13, 30, 22));
    }

    // textEdited reports the user's typing only, not setText(), so texts set by the arrows or a
    // swap do not come back here.
    connect(m_stepperTextField, &QLineEdit::textEdited, this, [this] { textDidChange(); });
    // The field posts this at every end of editing, after it has corrected its text.
    NotificationCenter::defaultCenter().addObserver(this, TMXShell::kControlValueChangedNotification,
        m_stepperTextField, [this](const Notification<QWidget>&) { textDidEndEditing(); });
}

TMXStepperControl::~TMXStepperControl()
{
    // The observer captured this object, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TMXStepperControl::calculateMultiplier()
{
    // Rounded, because pow() may land just below a whole number and a plain cast would then lose
    // one: two digits give 100.
    m_floatMultiplier = int(std::lround(std::pow(10.0, m_number->getFractionDigits())));
}

// A STEP of 0.25 with two fraction digits gives 25. The scale is this control's own even when the
// number is a swapped partner's, because the stepper here counts in that scale.
int TMXStepperControl::increment(const TMXNumber& number) const
{
    // Without a usable STEP the arrows move by one unit of the last decimal.
    return std::max(convertFloatToInt(number.stepValue().toFloat()), 1);
}

int TMXStepperControl::convertFloatToInt(float value) const
{
    return TMXUtilityMethods::convertFloatToInt(value, m_floatMultiplier);
}

QString TMXStepperControl::getFloatStringFrom(int value) const
{
    // Puts the decimal point back into a scaled integer by padding with zeros and cutting at the
    // fraction digits. For -5 with two fraction and three integer digits and negatives allowed,
    // the width is 6, the padded text "-00005", and with the point "-000.05"; the result is
    // "-0.05".
    const int fractionDigits = m_number->getFractionDigits();
    const QString plain = QString::number(value);
    int width = fractionDigits + m_number->getMaximumIntegerDigits();
    if (m_number->isNegativeNumberAllowed() && plain.contains(QLatin1Char('-')))
        ++width;
    QString padded = QString::asprintf("%0*d", width, value);
    padded.insert(qMax<qsizetype>(0, padded.size() - fractionDigits), QLatin1Char('.'));
    const QStringList parts = padded.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return padded;
    QString integerPart = QString::number(TMXLimitNumberTextField::intValue(parts.at(0)));
    // The sign is taken from the plain number, because an integer part such as "-000" turns into 0
    // and loses it.
    if (plain.contains(QLatin1Char('-'))) {
        integerPart.remove(QLatin1Char('-'));
        return QStringLiteral("-%1.%2").arg(integerPart, parts.at(1));
    }
    return QStringLiteral("%1.%2").arg(integerPart, parts.at(1));
}

QString TMXStepperControl::fieldTextFor(const QVariant& value, bool isInteger) const
{
    if (isInteger)
        return QString::number(value.toInt());
    // Going through the scaled integer gives the field its full decimals: 1.5 with two fraction
    // digits becomes 150 and then "1.50".
    return getFloatStringFrom(convertFloatToInt(value.toFloat()));
}

QString TMXStepperControl::limitsText(const TMXNumber& number, bool translateUnit, bool scaledDecimals) const
{
    QString low = TMXNumber::shortestText(number.minValue());
    QString high = TMXNumber::shortestText(number.maxValue());
    // Gives both limits the same decimals as the field, "0.50" rather than "0.5"; integers keep
    // their shortest text.
    if (scaledDecimals && !number.isInteger()) {
        low = getFloatStringFrom(convertFloatToInt(number.minValue().toFloat()));
        high = getFloatStringFrom(convertFloatToInt(number.maxValue().toFloat()));
    }
    QString unit = number.unit().isNull() ? QStringLiteral("") : number.unit();
    if (translateUnit && !number.unit().isNull())
        unit = TMXShellServices::translated(number.unit());
    return QStringLiteral("(%1~%2) %3").arg(low, high, unit);
}

// The field's text in the stepper's units: "1.25" with two fraction digits is 125, while an
// integer is taken as it stands.
int TMXStepperControl::fieldValue() const
{
    const QString text = m_stepperTextField->text();
    if (m_number->isInteger())
        return TMXLimitNumberTextField::intValue(text);
    return convertFloatToInt(TMXLimitNumberTextField::floatValue(text));
}

QString TMXStepperControl::currentValue()
{
    return m_stepperTextField->text();
}

void TMXStepperControl::textDidChange()
{
    setIsModified(true);
    // Does not run the stepper's action, so the typed text is not rewritten under the cursor. A
    // number past the stepper's range stops at its bound there while the field keeps what was
    // typed.
    m_stepper->setValue(fieldValue());
    postValueChanged();
}

void TMXStepperControl::textDidEndEditing()
{
    // Follows the corrected text only; the modified mark and the change notice were already given
    // while typing.
    m_stepper->setValue(fieldValue());
}

void TMXStepperControl::setValue()
{
    setIsModified(true);
    const int value = m_stepper->value();
    m_stepperTextField->setText(m_number->isInteger() ? QString::number(value) : getFloatStringFrom(value));
    // The value has to be in the field before it can be judged. If it breaks a limit, the field
    // returns to its previous text and the stepper is read back from it, so both agree again. The
    // change is posted in either case.
    if (m_stepperTextField->isViolation()) {
        m_stepperTextField->setText(m_stepperTextField->previousString());
        m_stepper->setValue(fieldValue());
    }
    postValueChanged();
}

// Loads the type, limits and step of a number, this control's own or a partner's, and sets the
// stepper to its stored value. The field's text is left alone, so callers exchange or set it
// themselves.
void TMXStepperControl::updateControlsWithNumber(const TMXNumber& number)
{
    m_stepperTextField->setIsInteger(number.isInteger());
    m_stepperTextField->setMinValue(number.minValue());
    m_stepperTextField->setMaxValue(maximumOf(number));
    const int step = increment(number);
    // The old bounds may lie wholly outside the new ones, so they are opened first as in the
    // constructor.
    m_stepper->setMinValue(INT_MIN);
    m_stepper->setMaxValue(INT_MAX);
    m_stepper->setIncrement(step);
    m_stepper->setMinValue(widened(convertFloatToInt(number.minValue().toFloat()), -qint64(step)));
    m_stepper->setMaxValue(widened(convertFloatToInt(maximumOf(number).toFloat()), step));
    m_stepper->setValue(convertFloatToInt(number.currentValue().toFloat()));
    if (m_limits)
        m_limits->setText(limitsText(number, false, false));
}

void TMXStepperControl::exchangeValuesWith(TMXStepperControl* other, bool isInteger)
{
    // Both texts are read before either is set; otherwise the second field would get its own text
    // back.
    const QString mine = currentValue();
    const QString theirs = other->currentValue();
    if (isInteger) {
        m_stepperTextField->setText(QString::number(TMXLimitNumberTextField::intValue(theirs)));
        other->m_stepperTextField->setText(QString::number(TMXLimitNumberTextField::intValue(mine)));
    } else {
        // Both texts are rebuilt with this control's multiplier and fraction digits, the partner's
        // too.
        m_stepperTextField->setText(
            getFloatStringFrom(convertFloatToInt(TMXLimitNumberTextField::floatValue(theirs))));
        other->m_stepperTextField->setText(
            getFloatStringFrom(convertFloatToInt(TMXLimitNumberTextField::floatValue(mine))));
    }
}

void TMXStepperControl::swapWithControl(TMXView* other)
{
    // Another kind of view, or null, leaves both controls as they are.
    auto* partner = dynamic_cast<TMXStepperControl*>(other);
    if (!partner)
        return;
    m_swappedControl = partner;
    exchangeValuesWith(partner, partner->m_number->isInteger());
    // Each control now works within the other's limits, while m_number stays its own; this is what
    // lets unSwapWithControl restore them.
    updateControlsWithNumber(*partner->m_number);
    partner->updateControlsWithNumber(*m_number);
    // Set on both sides, so the swap can be undone from either control.
    partner->m_swappedControl = this;
}

// Trades the limits but not the texts, for fields that already hold the values to show. Only this
// control remembers the partner, so undoing it has to start here: on the partner,
// unSwapWithControl would find none and return.
void TMXStepperControl::swapInitWithControl(TMXView* other)
{
    auto* partner = dynamic_cast<TMXStepperControl*>(other);
    if (!partner)
        return;
    m_swappedControl = partner;
    updateControlsWithNumber(*partner->m_number);
    partner->updateControlsWithNumber(*m_number);
}

void TMXStepperControl::unSwapWithControl(TMXView*)
{
    // The partner remembered from the swap counts; the argument is not used.
    TMXStepperControl* partner = m_swappedControl;
    if (!partner)
        return;
    exchangeValuesWith(partner, m_number->isInteger());
    // The texts are back by now, so each control returns to the limits of its own number.
    updateControlsWithNumber(*m_number);
    partner->updateControlsWithNumber(*partner->m_number);
    partner->m_swappedControl = nullptr;
    m_swappedControl = nullptr;
}

void TMXStepperControl::setDefaultValues()
{
    // A setting without a factory value falls back to 0.
    const QVariant factory = m_number->factoryValue().isValid() ? m_number->factoryValue() : QVariant(0);
    // Factory values belong to each control's own number, so a running swap is ended first: both
    // controls get back their own limits and their own factory text.
    if (TMXStepperControl* partner = m_swappedControl) {
        updateControlsWithNumber(*m_number);
        m_stepperTextField->setText(fieldTextFor(factory, m_number->isInteger()));
        partner->updateControlsWithNumber(*partner->m_number);
        const TMXNumber& theirs = *partner->m_number;
        const QVariant theirFactory = theirs.factoryValue().isValid() ? theirs.factoryValue() : QVariant(0);
        partner->m_stepperTextField->setText(fieldTextFor(theirFactory, theirs.isInteger()));
        // updateControlsWithNumber left the steppers at the stored values, so they are read again
        // from the new texts.
        m_stepper->setValue(fieldValue());
        partner->m_stepper->setValue(partner->fieldValue());
        partner->m_swappedControl = nullptr;
        m_swappedControl = nullptr;
    } else {
        m_stepperTextField->setText(fieldTextFor(factory, m_number->isInteger()));
        m_stepper->setValue(convertFloatToInt(factory.toFloat()));
    }
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

void TMXStepperControl::saveValue()
{
    // The text goes to this control's own number, during a swap too, when it is the one taken over
    // from the partner.
    m_number->setCurrentValue(TMXNumber::numberFromText(m_stepperTextField->text(), m_number->isInteger()));
    m_number->updateXMLNode();
}

bool TMXStepperControl::isDirty()
{
    // Integers are compared as text, so "007" counts as a change from 7. Decimals are compared as
    // scaled integers, so "1.5" and "1.50" are the same.
    if (m_number->isInteger())
        return m_stepperTextField->text() != TMXNumber::shortestText(m_number->currentValue());
    return convertFloatToInt(m_number->currentValue().toFloat()) != fieldValue();
}

bool TMXStepperControl::isViolation()
{
    return m_stepperTextField->isViolation();
}

void TMXStepperControl::setEnabled(bool enabled)
{
    m_stepperTextField->setReadOnly(!enabled);
    m_stepperTextField->setEnabled(enabled);
    m_stepper->setEnabled(enabled);
}

bool TMXStepperControl::isEnabled() const
{
    // setEnabled() switches the field and the arrows but not the caption, so the state is read
    // from the arrows.
    return m_stepper->isEnabled();
}

void TMXStepperControl::setLabel(const QString& text)
{
    m_label->setText(text);
}

void TMXStepperControl::setStringValue(const QString& text)
{
    // Changes the text alone: the stepper is not moved and the control is not marked as modified.
    m_stepperTextField->setText(text);
}
