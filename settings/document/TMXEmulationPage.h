#pragma once

#include "settings/document/TMXControl.h"

// The model of an emulation page: its ordinary settings and one emulation setting per "EmulationSetting"
// child, in document order.
class TMXEmulationPage : public TMXControl
{
public:
    static std::shared_ptr<TMXEmulationPage> createFromElement(
        const TMXXMLElement& pageElement, const QString& childName);

    const TMXControlList& emulationControls() const { return m_emulationControls; }
    void setEmulationControls(const TMXControlList& controls) { m_emulationControls = controls; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override { return concatenatedFragments(m_emulationControls); }

private:
    TMXControlList m_emulationControls;
};
