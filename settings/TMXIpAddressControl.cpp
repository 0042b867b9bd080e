/*
 * Lets the user edit an IP address as plain text: typing is filtered by character, while the
 * address as a whole is judged only when validateIPAddress or isViolation is asked. The text field
 * holds the edited value and the modified mark, and the model keeps the device's value until
 * saveValue writes the text to it.
 */
#include "settings/TMXIpAddressControl.h"

#include "settings/TMXSettingLabel.h"

#include "app/shell/TMXLimitTextField.h"

TMXIpAddressControl* TMXIpAddressControl::createControl(
    const std::shared_ptr<TMXIpAddress>& ipAddress, int xIndentPosition)
{
    return new TMXIpAddressControl(ipAddress, xIndentPosition);
}

TMXIpAddressControl::TMXIpAddressControl(const std::shared_ptr<TMXIpAddress>& ipAddress, int xIndentPosition)
    : m_ipAddress(ipAddress)
{
    setFrameSize(700, 35);
    // The field starts at 291 less the indent. With indent 25 the label is 260 wide and the field
    // starts at 266; inside a titled group, itself shifted by 25, that is 291 again, in line with
    // unindented fields.
    const qreal labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(ipAddress->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));
    // The view filters the field itself, so the field gets no length limit of its own.
    m_textField = new TMXLimitTextField;
    m_textField->setObjectName(ipAddress->controlName());
    m_textField->setStringValue(ipAddress->currentValue());
    addSubview(m_textField, QRectF(int(labelWidth + 6), 11, 192, 22));
    // The signal textEdited is sent for the user's typing and not for setText.
    connect(m_textField, &QLineEdit::textEdited, this, [this] { textDidChange(); });
}

void TMXIpAddressControl::textDidChange()
{
    for (const QChar character : m_textField->text()) {
        // QChar::isDigit also accepts digits of other scripts, so the second test limits them to
        // ASCII.
        if (!character.isDigit() || character.unicode() > 0x7F) {
            if (character != QLatin1Char('.')) {
                m_textField->setStringValue(m_ipAddress->currentValue());
                break;
            }
        }
    }
    // The mark and the notice follow even when the device's value was just put back.
    m_textField->setIsModified(true);
    postValueChanged();
}

bool TMXIpAddressControl::isValidAddress(const QString& text, bool emptyAllowed)
{
    if (text.isEmpty())
        return emptyAllowed;
    if (text == QLatin1String("0.0.0.0") || text == QLatin1String("255.255.255.255"))
        return false;
    if (text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.'))
        || text.contains(QLatin1String("..")))
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    bool shortPart = false;
    for (const QString& part : parts) {
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok);
        if (!ok || value > 255)
            return false;
        shortPart = shortPart || (part.size() >= 1 && part.size() <= 3);
    }
    return shortPart;
}

bool TMXIpAddressControl::validateIPAddress()
{
    return isValidAddress(m_textField->text(), m_isEmptyStringAllowed);
}

void TMXIpAddressControl::setStringValue(const QString& text)
{
    m_textField->setStringValue(text.isNull() ? QStringLiteral("") : text);
    setIsModified(false);
}

QString TMXIpAddressControl::currentValue()
{
    return m_textField->text();
}

void TMXIpAddressControl::saveValue()
{
    m_ipAddress->setCurrentValue(m_textField->text());
    m_ipAddress->updateXMLNode();
}

void TMXIpAddressControl::setDefaultValues()
{
    m_textField->setStringValue(m_ipAddress->currentValue());
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

void TMXIpAddressControl::setEnabled(bool enabled)
{
    m_textField->setEnabled(enabled);
}

bool TMXIpAddressControl::isModified()
{
    return m_textField->isModified();
}

void TMXIpAddressControl::setIsModified(bool modified)
{
    m_textField->setIsModified(modified);
}

bool TMXIpAddressControl::isDirty()
{
    // Typing the device's value back by hand makes the view clean again here, while isModified
    // stays set.
    return m_textField->text() != m_ipAddress->currentValue();
}
