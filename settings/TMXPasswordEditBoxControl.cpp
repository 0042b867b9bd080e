/*
 * Shows a password setting through one of two text fields that share the same place, one masking
 * its text and one showing it. m_passwordHidden says which of them counts, and shownField() turns
 * that into the field that reading, saving and the modified flag work on. The plain field is made
 * only when needed, and showPasswordText() copies the text across when it swaps them. User edits
 * mark the shown field and post a change, while the model changes only in saveValue().
 */
#include "settings/TMXPasswordEditBoxControl.h"

#include "settings/TMXSettingLabel.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXRestrictedSecureTextField.h"
#include "app/shell/TMXRestrictedTextField.h"

using namespace TMXSettings;

TMXPasswordEditBoxControl* TMXPasswordEditBoxControl::createControl(
    const std::shared_ptr<TMXPasswordEditBox>& editBox, int xIndentPosition)
{
    return new TMXPasswordEditBoxControl(editBox, xIndentPosition);
}

TMXPasswordEditBoxControl::TMXPasswordEditBoxControl(
    const std::shared_ptr<TMXPasswordEditBox>& editBox, int xIndentPosition)
    : m_editBox(editBox)
{
    setFrameSize(700, 35);
    // The indent is taken off the caption's width, and the field follows 6 after it: an indent of
    // 0 puts the field at 291, an indent of 20 at 271.
    const qreal labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(editBox->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));

    // Set before createLimitTextField() can run, since the plain field takes its place from it.
    m_fieldFrame = QRectF(int(labelWidth + 6), 11, 192, 22);
    m_secureTextField = new TMXRestrictedSecureTextField;
    m_secureTextField->setObjectName(editBox->controlName());
    // A setting that hides its current text starts with a blank field even though the model has a
    // value.
    if (!editBox->currentValue().isNull())
        m_secureTextField->setStringValue(editBox->hideCurrentText() ? QString() : editBox->currentValue());
    if (!editBox->maxValue().isNull()) {
        m_secureTextField->setLengthLimit(TMXLimitNumberTextField::intValue(editBox->maxValue()));
        if (!editBox->unAllowedCharacterSet().isNull())
            m_secureTextField->setUnallowedCharacters(editBox->unAllowedCharacterSet());
        if (!editBox->allowedCharacterSet().isNull())
            m_secureTextField->setAllowedCharacters(editBox->allowedCharacterSet());
    }

    // The network key follows a device setting that says whether it is hidden; other password
    // boxes start out hidden.
    if (editBox->controlName() == kWiFiNetworkKey)
        m_passwordHidden = TMXDeviceSetting::getCurrentValueOfElement(kHideNetworkKeyPath).endsWith(kOn);
    else
        m_passwordHidden = true;
    if (!m_passwordHidden)
        createLimitTextField();

    // textEdited reports typing but not setText(), so filling or swapping the fields from code
    // does not count as a user's change.
    connect(m_secureTextField, &QLineEdit::textEdited, this, [this] { valueChanged(); });
    addSubview(m_secureTextField, m_fieldFrame);
    if (m_limitTextField)
        m_limitTextField->hide();
    m_secureTextField->setHidden(!m_passwordHidden);
    if (m_limitTextField)
        m_limitTextField->setHidden(m_passwordHidden);
}

// Does nothing if the field is already there, so it may be called before every use.
void TMXPasswordEditBoxControl::createLimitTextField()
{
    if (m_limitTextField)
        return;
    m_limitTextField = new TMXRestrictedTextField;
    // The suffix keeps the two fields apart when looked up by object name.
    m_limitTextField->setObjectName(m_editBox->controlName() + QStringLiteral("_plain"));
    if (!m_editBox->unAllowedCharacterSet().isNull())
        m_limitTextField->setUnallowedCharacters(m_editBox->unAllowedCharacterSet());
    if (!m_editBox->allowedCharacterSet().isNull())
        m_limitTextField->setAllowedCharacters(m_editBox->allowedCharacterSet());
    if (!m_editBox->maxValue().isNull())
        m_limitTextField->setLengthLimit(TMXLimitNumberTextField::intValue(m_editBox->maxValue()));
    if (!m_editBox->currentValue().isNull() && !m_editBox->hideCurrentText())
        m_limitTextField->setStringValue(m_editBox->currentValue());
    connect(m_limitTextField, &QLineEdit::textEdited, this, [this] { valueChanged(); });
    addSubview(m_limitTextField, m_fieldFrame);
}

// Falls back to the secure field while the plain one has not been created, so the result is usable
// at any time after construction.
TMXLimitTextField* TMXPasswordEditBoxControl::shownField() const
{
    if (m_passwordHidden || !m_limitTextField)
        return m_secureTextField;
    return m_limitTextField;
}

// Unwritable characters are dealt with first, so that listeners to the change read the field after
// that check.
void TMXPasswordEditBoxControl::valueChanged()
{
    refuseUnwritableCharacters(shownField(), m_editBox->displayString());
    shownField()->setIsModified(true);
    postValueChanged();
}

QString TMXPasswordEditBoxControl::currentValue()
{
    return shownField()->text();
}

void TMXPasswordEditBoxControl::saveValue()
{
    m_editBox->setCurrentValue(currentValue());
    m_editBox->updateXMLNode();
}

// Applies to both existing fields, so that swapping them does not change whether the user can
// type.
void TMXPasswordEditBoxControl::setEnabled(bool enabled)
{
    m_secureTextField->setEnabled(enabled);
    if (m_limitTextField)
        m_limitTextField->setEnabled(enabled);
}

bool TMXPasswordEditBoxControl::isModified()
{
    return shownField()->isModified();
}

void TMXPasswordEditBoxControl::setIsModified(bool modified)
{
    shownField()->setIsModified(modified);
}

// With a minimum of 8, three characters are a violation, while eight characters or an empty field
// are not.
bool TMXPasswordEditBoxControl::isViolation()
{
    const QString value = currentValue();
    return !value.isEmpty() && value.size() < TMXLimitNumberTextField::intValue(m_editBox->minValue());
}

bool TMXPasswordEditBoxControl::isDirty()
{
    return currentValue() != m_editBox->currentValue();
}

// Writes the model's value to both fields, so the one not shown holds no leftover text.
void TMXPasswordEditBoxControl::resetValues()
{
    m_secureTextField->setStringValue(m_editBox->currentValue());
    if (m_limitTextField)
        m_limitTextField->setStringValue(m_editBox->currentValue());
}

void TMXPasswordEditBoxControl::resetView()
{
    if (m_editBox->hideCurrentText())
        m_secureTextField->setStringValue(QStringLiteral(""));
}

// The text has to be read before m_passwordHidden changes, because currentValue() chooses its
// field by that flag. When "abc" is typed in the secure field and shown, it is read there, copied
// to the plain field, and only then does the flag make the plain field the current one.
void TMXPasswordEditBoxControl::showPasswordText(bool show)
{
    createLimitTextField();
    const QString value = currentValue();
    if (show) {
        m_secureTextField->hide();
        m_limitTextField->setText(value);
        m_limitTextField->show();
    } else {
        m_limitTextField->hide();
        m_secureTextField->setText(value);
        m_secureTextField->show();
    }
    m_passwordHidden = !show;
    // The modified flag belongs to a single field, so unsaved text must be marked again on the
    // field that has just taken over.
    if (currentValue() != m_editBox->currentValue())
        setIsModified(true);
}

bool TMXPasswordEditBoxControl::isEmpty() const
{
    return StringReplaceExtension::isEmptyString(m_secureTextField->text());
}

void TMXPasswordEditBoxControl::setAllowedCharacters(const QString& characters)
{
    m_secureTextField->setAllowedCharacters(characters);
}

void TMXPasswordEditBoxControl::setUnAllowedCharacters(const QString& characters)
{
    m_secureTextField->setUnallowedCharacters(characters);
}
