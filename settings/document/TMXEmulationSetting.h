#pragma once

#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXPage.h"

#include <QMap>

// The chooser of an emulation page and one sub-page of settings per emulation, keyed by the display string
// of the chooser entry it belongs to. Named after the page element. The chooser's own value is never written
// back; every sub-page's values are.
class TMXEmulationSetting : public TMXControl
{
public:
    static std::shared_ptr<TMXEmulationSetting> createFromElement(
        const TMXXMLElement& pageElement, const QString& childName);

    // Nil when the page has no usable chooser.
    const std::shared_ptr<TMXComboBox>& emulationComboBox() const { return m_emulationComboBox; }
    void setEmulationComboBox(const std::shared_ptr<TMXComboBox>& comboBox)
    {
        m_emulationComboBox = comboBox;
    }
    const QMap<QString, std::shared_ptr<TMXPage>>& emulationPages() const { return m_emulationPages; }

    void assignXMLElement(const TMXXMLElement& element) override;
    // The sub-pages' settings take no part in the dependency engine.
    void fillControlCurrentValue(TMXValueMap&) const override { }
    void fillControlFirmwareValue(TMXValueMap&) const override { }
    QString getUpdatedStringValue() const override;

private:
    std::shared_ptr<TMXComboBox> m_emulationComboBox;
    QMap<QString, std::shared_ptr<TMXPage>> m_emulationPages;
};
