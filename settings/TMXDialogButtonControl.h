#pragma once

#include "settings/TMXButtonControl.h"
#include "settings/document/TMXDialogButton.h"

class TMXDialogControl;

// The view of a "POPUP" setting: a button that opens the dialog of further settings. While the dialog is
// open, its views take part in the page's registry and value maps. 700 by 35 points.
class TMXDialogButtonControl : public TMXButtonControl
{
public:
    static TMXDialogButtonControl* createControl(
        const std::shared_ptr<TMXDialogButton>& button, int xIndentPosition);

    const std::shared_ptr<TMXDialog>& dialogWindow() const { return m_dialogWindow; }
    // Null while no dialog is open.
    TMXDialogControl* dialogControl() const { return m_dialogControl; }

    void buttonClicked() override;
    void showAlertSheet(const QVariantMap& attributes);
    void showOKButton(bool enabled);
    bool isDirty() override { return m_isDirty; }
    void setIsDirty(bool dirty) { m_isDirty = dirty; }
    bool isViolation() override { return false; }
    void getAllChildViews(TMXViewMap& views) override;
    void updateControlCurrentValue(TMXValueMap& values) override;

private:
    TMXDialogButtonControl(const std::shared_ptr<TMXDialogButton>& button, int xIndentPosition);

    std::shared_ptr<TMXDialog> m_dialogWindow;
    TMXDialogControl* m_dialogControl = nullptr;
    bool m_isDirty = false;
};
