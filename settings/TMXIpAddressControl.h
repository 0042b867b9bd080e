#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXIpAddress.h"

class TMXLimitTextField;
class TMXSettingLabel;

// The view of an IP address: its caption and a text field of digits and points. A foreign character puts
// the device's value back. 700 by 35 points.
class TMXIpAddressControl : public TMXView
{
public:
    static TMXIpAddressControl* createControl(
        const std::shared_ptr<TMXIpAddress>& ipAddress, int xIndentPosition);

    const std::shared_ptr<TMXIpAddress>& ipAddress() const { return m_ipAddress; }
    TMXLimitTextField* textField() const { return m_textField; }
    bool isEmptyStringAllowed() const { return m_isEmptyStringAllowed; }
    void setIsEmptyStringAllowed(bool allowed) { m_isEmptyStringAllowed = allowed; }

    // A dotted address of four numbers up to 255, not 0.0.0.0 nor 255.255.255.255; empty only when allowed.
    bool validateIPAddress();
    // Shows the text ("" for null) and clears the modified mark.
    void setStringValue(const QString& text);

    QString currentValue() override;
    void saveValue() override;
    // There is no factory address: the device's value is shown again.
    void setDefaultValues() override;
    void setEnabled(bool enabled) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    bool isViolation() override { return !validateIPAddress(); }
    bool isDirty() override;

    static bool isValidAddress(const QString& text, bool emptyAllowed);

private:
    TMXIpAddressControl(const std::shared_ptr<TMXIpAddress>& ipAddress, int xIndentPosition);
    void textDidChange();

    std::shared_ptr<TMXIpAddress> m_ipAddress;
    TMXSettingLabel* m_label = nullptr;
    TMXLimitTextField* m_textField = nullptr;
    bool m_isEmptyStringAllowed = false;
};
