#pragma once

#include "settings/document/TMXButtonType.h"
#include "settings/document/TMXDialog.h"

// A "POPUP" setting: a button that opens a dialog of further settings, built from the same element.
class TMXDialogButton : public TMXButtonType
{
public:
    static std::shared_ptr<TMXDialogButton> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const std::shared_ptr<TMXDialog>& dialogData() const { return m_dialogData; }
    // The page enables its "EcoSimulator" button only for a dialog with an "EcoCopySetting".
    bool isEcoCopySettingSupported() const;

    // The dialog's controls take the button's place in the value maps and in the save document.
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override;

private:
    std::shared_ptr<TMXDialog> m_dialogData;
};
