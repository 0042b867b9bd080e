/*
 * Accepts an edit only when it passes both a length test and a character test, and then keeps it
 * as the text to return to.
 */
#include "app/shell/TMXRestrictedTextField.h"

bool TMXRestrictedTextField::violates(const QString& text, const QString& allowed, const QString& unallowed)
{
    // Null means no rule, but an empty, non-null allowed set refuses any text except the empty
    // one.
    if (!allowed.isNull()) {
        for (const QChar character : text)
            if (!allowed.contains(character))
                return true;
        return false;
    }
    if (!unallowed.isNull())
        for (const QChar character : text)
            if (unallowed.contains(character))
                return true;
    return false;
}

bool TMXRestrictedTextField::isViolation(const QString& text) const
{
    return violates(text, m_allowedCharacters, m_unallowedCharacters);
}

bool TMXRestrictedTextField::fitsLengthLimit(qsizetype utf8Length) const
{
    return uint32_t(utf8Length) <= uint32_t(lengthLimit());
}

void TMXRestrictedTextField::controlTextDidChange()
{
    const QString current = text();
    // With a limit of 4, "éé" takes 4 bytes and fits; adding "a" makes 5, which is neither within
    // the limit nor shorter than before, so it is undone.
    const qsizetype length = current.toUtf8().size();
    // A device text already past the limit may still be shortened.
    const bool fits = fitsLengthLimit(length) || length < previousString().toUtf8().size();
    if (fits && !isViolation(current))
        setPreviousString(current);
    else
        undoChange();
}
