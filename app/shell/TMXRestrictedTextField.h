#pragma once

#include "app/shell/TMXLimitTextField.h"

// A text field limited in UTF-8 bytes and in its characters: only those of allowedCharacters when that is
// set, else none of unallowedCharacters. A refused change shows the last accepted text again.
class TMXRestrictedTextField : public TMXLimitTextField
{
public:
    using TMXLimitTextField::TMXLimitTextField;

    const QString& allowedCharacters() const { return m_allowedCharacters; }
    void setAllowedCharacters(const QString& characters) { m_allowedCharacters = characters; }
    const QString& unallowedCharacters() const { return m_unallowedCharacters; }
    void setUnallowedCharacters(const QString& characters) { m_unallowedCharacters = characters; }
    bool isViolation(const QString& text) const;

    // The character-set rule shared by the restricted controls.
    static bool violates(const QString& text, const QString& allowed, const QString& unallowed);

protected:
    void controlTextDidChange() override;
    virtual bool fitsLengthLimit(qsizetype utf8Length) const;

private:
    QString m_allowedCharacters;
    QString m_unallowedCharacters;
};
