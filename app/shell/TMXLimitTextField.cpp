/*
 * Keeps the last text that fitted the limit, so that an edit beyond it can be replaced by that
 * text; text set by code is not measured here.
 */
#include "app/shell/TMXLimitTextField.h"

void TMXLimitTextField::setLengthLimit(int limit)
{
    m_lengthLimit = limit;
    makeOwnDelegate();
}

void TMXLimitTextField::setStringValue(const QString& text)
{
    m_isModified = false;
    // A null text empties the field but keeps the earlier accepted text for undoing.
    if (!text.isNull() && text != m_previousString)
        m_previousString = text;
    setText(text.isNull() ? QStringLiteral("") : text);
}

void TMXLimitTextField::controlTextDidChange()
{
    m_isModified = true;
    // Unsigned, as the platform compares lengths: a negative limit refuses nothing.
    if (uint32_t(text().size()) > uint32_t(m_lengthLimit))
        undoChange();
    else
        m_previousString = text();
}
