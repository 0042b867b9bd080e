#include "app/shell/TMXRestrictedSecureTextField.h"

#include "app/shell/TMXRestrictedTextField.h"

bool TMXRestrictedSecureTextField::isViolation(const QString& text) const
{
    return TMXRestrictedTextField::violates(text, m_allowedCharacters, m_unallowedCharacters);
}

void TMXRestrictedSecureTextField::controlTextDidChange()
{
    const QString current = text();
    if (uint32_t(current.size()) <= uint32_t(lengthLimit()) && !isViolation(current))
        setPreviousString(current);
    else
        undoChange();
}
