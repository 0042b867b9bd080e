#pragma once

#include "app/shell/TMXSecureTextField.h"

// A password field with the restricted fields' character rule; its length is counted in characters.
class TMXRestrictedSecureTextField : public TMXSecureTextField
{
public:
    using TMXSecureTextField::TMXSecureTextField;

    const QString& allowedCharacters() const { return m_allowedCharacters; }
    void setAllowedCharacters(const QString& characters) { m_allowedCharacters = characters; }
    const QString& unallowedCharacters() const { return m_unallowedCharacters; }
    void setUnallowedCharacters(const QString& characters) { m_unallowedCharacters = characters; }
    bool isViolation(const QString& text) const;

protected:
    void controlTextDidChange() override;

private:
    QString m_allowedCharacters;
    QString m_unallowedCharacters;
};
