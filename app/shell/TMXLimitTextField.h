#pragma once

#include "app/shell/TMXEditingField.h"

// A text field with a length limit in characters (16-bit units). Once the limit is set the field is its own
// delegate: a change beyond the limit is undone by showing the last accepted text again.
class TMXLimitTextField : public TMXEditingField
{
public:
    using TMXEditingField::TMXEditingField;

    int lengthLimit() const { return m_lengthLimit; }
    void setLengthLimit(int limit);
    const QString& previousString() const { return m_previousString; }
    bool isModified() const { return m_isModified; }
    void setIsModified(bool modified) { m_isModified = modified; }
    // Shows the text ("" for null) and clears isModified; a non-null text becomes the last accepted one.
    void setStringValue(const QString& text);

protected:
    void controlTextDidChange() override;
    void setPreviousString(const QString& text) { m_previousString = text; }
    // Shows the last accepted text again.
    void undoChange() { setText(m_previousString); }

private:
    int m_lengthLimit = 0;
    QString m_previousString;
    bool m_isModified = false;
};
