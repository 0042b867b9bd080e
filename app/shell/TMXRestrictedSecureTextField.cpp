/*
 * Tests each edit for length, in 16-bit units rather than UTF-8 bytes, and for characters, by the
 * rule it shares with TMXRestrictedTextField; a refused edit brings back the last accepted text.
 */
#include "app/shell/TMXRestrictedSecureTextField.h"

#include "app/shell/TMXRestrictedTextField.h"

bool TMXRestrictedSecureTextField::isViolation(const QString& text) const
{
    return TMXRestrictedTextField::violates(text, m_allowedCharacters, m_unallowedCharacters);
}

void TMXRestrictedSecureTextField::controlTextDidChange()
{
    const QString current = text();
    // A device password already past the limit may still be shortened.
    const bool fits
        = uint32_t(current.size()) <= uint32_t(lengthLimit()) || current.size() < previousString().size();
    if (fits && !isViolation(current))
        setPreviousString(current);
    else
        undoChange();
}
