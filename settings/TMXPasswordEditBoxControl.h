#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXPasswordEditBox.h"

class TMXLimitTextField;
class TMXRestrictedSecureTextField;
class TMXRestrictedTextField;
class TMXSettingLabel;

// The view of a password box: its caption and a hidden-text field; a ShowText rule swaps in a plain field
// at the same place. 700 by 35 points.
class TMXPasswordEditBoxControl : public TMXView
{
public:
    static TMXPasswordEditBoxControl* createControl(
        const std::shared_ptr<TMXPasswordEditBox>& editBox, int xIndentPosition);

    const std::shared_ptr<TMXPasswordEditBox>& editBox() const { return m_editBox; }
    TMXRestrictedSecureTextField* secureTextField() const { return m_secureTextField; }
    // Null until first needed.
    TMXRestrictedTextField* limitTextField() const { return m_limitTextField; }
    bool passwordHidden() const { return m_passwordHidden; }

    QString currentValue() override;
    void saveValue() override;
    void setEnabled(bool enabled) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    // Shorter than "MIN" characters, unless empty.
    bool isViolation() override;
    bool isDirty() override;
    void resetValues() override;
    // The boxes of a pop-up start empty.
    void resetView();
    void showPasswordText(bool show);
    bool isEmpty() const;
    void setAllowedCharacters(const QString& characters);
    void setUnAllowedCharacters(const QString& characters);

private:
    TMXPasswordEditBoxControl(const std::shared_ptr<TMXPasswordEditBox>& editBox, int xIndentPosition);
    void createLimitTextField();
    TMXLimitTextField* shownField() const;
    void valueChanged();

    std::shared_ptr<TMXPasswordEditBox> m_editBox;
    TMXSettingLabel* m_label = nullptr;
    TMXRestrictedSecureTextField* m_secureTextField = nullptr;
    TMXRestrictedTextField* m_limitTextField = nullptr;
    QRectF m_fieldFrame;
    bool m_passwordHidden = false;
};
