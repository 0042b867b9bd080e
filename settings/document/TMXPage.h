#pragma once

#include "settings/document/TMXControl.h"

// One page (tab) of the settings document: its settings in document order. The emulation, paper and
// address-book pages hold one object of their own class instead.
class TMXPage : public TMXControl
{
public:
    // Nil for an element without "STRING" or without any control.
    static std::shared_ptr<TMXPage> createFromElement(const TMXXMLElement& element);

    const TMXControlList& childControls() const { return m_childControls; }
    void setChildControls(const TMXControlList& controls) { m_childControls = controls; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override;

private:
    TMXControlList m_childControls;
};
