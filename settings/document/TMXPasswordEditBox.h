#pragma once

#include <optional>

#include "settings/document/TMXControl.h"
#include "settings/document/TMXXMLNode.h"

// A "PWEDITBOX" setting, or a password box of a pass-code pop-up. The password stays in the live document in
// memory and goes to the device only in the save document.
class TMXPasswordEditBox : public TMXControl
{
public:
    static std::shared_ptr<TMXPasswordEditBox> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    // "MAX" and "MIN" as they stand; null when missing.
    const QString& maxValue() const { return m_maxValue.value(); }
    const QString& minValue() const { return m_minValue.value(); }
    // Read from the element at the first question.
    const TMXXMLNodeList& children() const;
    // The boxes of a pop-up never show the device's password.
    bool hideCurrentText() const { return m_hideCurrentText; }
    void setHideCurrentText(bool hide) { m_hideCurrentText = hide; }

    QString allowedCharacterSet() const;
    QString unAllowedCharacterSet() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    void fillControlCurrentValue(TMXValueMap& values) const override;

private:
    QString m_currentValue;
    TMXDeferredAttribute m_maxValue {TMXSettings::kMAX};
    TMXDeferredAttribute m_minValue {TMXSettings::kMIN};
    mutable std::optional<TMXXMLNodeList> m_children;
    bool m_hideCurrentText = false;
};
