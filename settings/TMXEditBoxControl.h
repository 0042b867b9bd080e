#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXEditBox.h"

class TMXRestrictedTextField;
class TMXSettingLabel;

// The view of an edit box: its caption and a text field limited by "MAX" in UTF-8 bytes (filtered while
// typing only when "MAX" is given) and by the box's character sets. 700 by 35 points.
class TMXEditBoxControl : public TMXView
{
public:
    static TMXEditBoxControl* createControl(const std::shared_ptr<TMXEditBox>& editBox, int xIndentPosition);

    const std::shared_ptr<TMXEditBox>& editBox() const { return m_editBox; }
    TMXRestrictedTextField* textField() const { return m_textField; }

    QString currentValue() override;
    void saveValue() override;
    void setEnabled(bool enabled) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    // A character that the sets refuse; the length is not part of it.
    bool isViolation() override;
    bool isDirty() override;

    // No characters but blanks.
    bool isEmpty() const;
    void setAllowedCharacters(const QString& characters);
    void setUnAllowedCharacters(const QString& characters);

private:
    TMXEditBoxControl(const std::shared_ptr<TMXEditBox>& editBox, int xIndentPosition);

    std::shared_ptr<TMXEditBox> m_editBox;
    TMXSettingLabel* m_label = nullptr;
    TMXRestrictedTextField* m_textField = nullptr;
};
