/*
 * Turns the line edit's signals and its loss of focus into begin, change and end notices for a
 * subclass. One flag marks an edit in progress, so an end is sent only after a begin.
 */
#include "app/shell/TMXEditingField.h"

TMXEditingField::TMXEditingField(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_before = m_current;
        m_current = text;
    });
    connect(this, &QLineEdit::textEdited, this, &TMXEditingField::textWasEdited);
    connect(this, &QLineEdit::returnPressed, this, &TMXEditingField::endEditing);
}

void TMXEditingField::textWasEdited(const QString& text)
{
    if (!m_isOwnDelegate)
        return;
    if (!m_editing) {
        m_editing = true;
        // If textChanged came first, m_current already holds the new text and the old one is in
        // m_before; otherwise m_current is still the old one.
        controlTextDidBeginEditing(m_current == text ? m_before : m_current);
    }
    controlTextDidChange();
}

void TMXEditingField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    endEditing();
}

void TMXEditingField::endEditing()
{
    if (!m_editing)
        return;
    // Cleared before the notice, so a handler that moves the focus away does not cause a second
    // end notice.
    m_editing = false;
    controlTextDidEndEditing();
}
