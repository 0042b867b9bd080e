/*
 * Ties a text field to one edit box of the settings document. The constructor loads value, limit
 * and character sets into the field; typing marks it modified and posts a change, and the text
 * reaches the document when saveValue() runs. Two states are kept apart: modified is a flag held
 * by the field, dirty is a comparison with the stored value.
 */
#include "settings/TMXEditBoxControl.h"

#include "settings/TMXSettingLabel.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXRestrictedTextField.h"

TMXEditBoxControl* TMXEditBoxControl::createControl(
    const std::shared_ptr<TMXEditBox>& editBox, int xIndentPosition)
{
    return new TMXEditBoxControl(editBox, xIndentPosition);
}

TMXEditBoxControl::TMXEditBoxControl(const std::shared_ptr<TMXEditBox>& editBox, int xIndentPosition)
    : m_editBox(editBox)
{
    setFrameSize(700, 35);
    const qreal labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(editBox->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));
    m_textField = new TMXRestrictedTextField;
    m_textField->setObjectName(editBox->controlName());
    // A null string is skipped and leaves the field as it was made; an empty one is not null and
    // is passed on.
    if (!editBox->currentValue().isNull())
        m_textField->setStringValue(editBox->currentValue());
    if (!editBox->maxValue().isNull())
        m_textField->setLengthLimit(TMXLimitNumberTextField::intValue(editBox->maxValue()));
    if (!editBox->allowedCharacterSet().isNull())
        setAllowedCharacters(editBox->allowedCharacterSet());
    if (!editBox->unAllowedCharacterSet().isNull())
        setUnAllowedCharacters(editBox->unAllowedCharacterSet());
    addSubview(m_textField, QRectF(int(labelWidth + 6), 11, 192, 22));
    // After the field's own filtering: also an undone change marks the view.
    connect(m_textField, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from user edits, not from setText(). The check runs before the posting,
        // so listeners read the text that it left.
        refuseUnwritableCharacters(m_textField, m_editBox->displayString());
        m_textField->setIsModified(true);
        postValueChanged();
    });
}

QString TMXEditBoxControl::currentValue()
{
    return m_textField->text();
}

void TMXEditBoxControl::saveValue()
{
    // updateXMLNode() takes no argument, so the value has to be stored first. The modified flag is
    // left as it is.
    m_editBox->setCurrentValue(m_textField->text());
    m_editBox->updateXMLNode();
}

void TMXEditBoxControl::setEnabled(bool enabled)
{
    m_textField->setEnabled(enabled);
}

bool TMXEditBoxControl::isModified()
{
    return m_textField->isModified();
}

void TMXEditBoxControl::setIsModified(bool modified)
{
    m_textField->setIsModified(modified);
}

bool TMXEditBoxControl::isViolation()
{
    return m_textField->isViolation(m_textField->text());
}

bool TMXEditBoxControl::isDirty()
{
    // Typing 12 over 10 and then 10 again leaves the box modified but not dirty. A null stored
    // value equals an empty field.
    return m_textField->text() != m_editBox->currentValue();
}

bool TMXEditBoxControl::isEmpty() const
{
    return StringReplaceExtension::isEmptyString(m_textField->text());
}

void TMXEditBoxControl::setAllowedCharacters(const QString& characters)
{
    m_textField->setAllowedCharacters(characters);
}

void TMXEditBoxControl::setUnAllowedCharacters(const QString& characters)
{
    m_textField->setUnallowedCharacters(characters);
}
