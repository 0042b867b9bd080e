#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXButtonType.h"

#include <QVariantMap>

class QPushButton;
class TMXHelpControl;
class TMXSettingLabel;

// The view of a button setting: its caption, a push button and the help notes under it. A press tells the
// device (the button-press document) or runs one of the application's storage actions. 800 points wide.
class TMXButtonControl : public TMXView
{
public:
    // Null for a setting that is not supported.
    static TMXButtonControl* createControl(
        const std::shared_ptr<TMXButtonType>& buttonType, int xIndentPosition);

    const std::shared_ptr<TMXButtonType>& buttonType() const { return m_buttonType; }
    QPushButton* button() const { return m_button; }
    const QString& buttonState() const { return m_buttonState; }
    void setButtonState(const QString& state) { m_buttonState = state; }

    QString currentValue() override { return m_buttonState; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const;
    // The caption and the button; the help notes stay.
    void setHidden(bool hidden) override;
    bool isDirty() override { return false; }
    int getHeightOfView() const;

    virtual void buttonClicked();
    void sendXMLToPrinter();
    // The confirmation that a message-box rule asks for; the default button sends the press.
    void showAlertAndSave(const QVariantMap& attributes);
    void launchAirvell();

protected:
    TMXButtonControl(const std::shared_ptr<TMXButtonType>& buttonType, int xIndentPosition);
    TMXSettingLabel* label() const { return m_label; }

private:
    std::shared_ptr<TMXButtonType> m_buttonType;
    TMXSettingLabel* m_label = nullptr;
    QPushButton* m_button = nullptr;
    QString m_buttonState;
    QList<TMXHelpControl*> m_viewArray;
};
