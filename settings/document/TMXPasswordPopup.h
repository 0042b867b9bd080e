#pragma once

#include "settings/document/TMXControl.h"

// A "PASSWORDPOPUP" setting: password boxes (typically "PassCode" and "Confirm_PassCode") that are never
// laid out on the page but opened in a window of their own by a ShowWindow rule.
class TMXPasswordPopup : public TMXControl
{
public:
    static std::shared_ptr<TMXPasswordPopup> createFromElement(const TMXXMLElement& element);

    const TMXControlList& childArray() const { return m_childArray; }

    void assignXMLElement(const TMXXMLElement& element) override;
    // Only the pass code goes to the device: <PassCode CURRENT="..."/>; null without one.
    QString getUpdatedStringValue() const override;

private:
    TMXControlList m_childArray;
};
