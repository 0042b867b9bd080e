/*
 * Shows a value that can only be read. The texts are taken from the model once, in the
 * constructor, and currentValue() reads the label back.
 */
#include "settings/TMXStaticControl.h"

#include "settings/TMXSettingLabel.h"

TMXStaticControl* TMXStaticControl::createControl(const std::shared_ptr<TMXStaticText>& staticText)
{
    return new TMXStaticControl(staticText);
}

TMXStaticControl::TMXStaticControl(const std::shared_ptr<TMXStaticText>& staticText)
    : m_staticText(staticText)
{
    setFrameSize(700, 35);
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(staticText->displayString()));
    addSubview(m_label, QRectF(0, 13, 260, 18));
    m_textValue
        = new TMXSettingLabel(staticText->currentValue().isNull() ? QString() : staticText->currentValue());
    // Lets the user select and copy the value with the mouse.
    m_textValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addSubview(m_textValue, QRectF(262, 11, 192, 22));
}

QString TMXStaticControl::currentValue()
{
    return m_textValue->text();
}

void TMXStaticControl::setEnabled(bool enabled)
{
    // Only the value is greyed; the caption keeps its look.
    m_textValue->setEnabled(enabled);
}
