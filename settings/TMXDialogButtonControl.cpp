/*
 * Runs the modal dialog behind a settings button and lends its views to the page for that time.
 * buttonClicked() publishes the dialog through m_dialogControl and tells the page to look again.
 * While the pointer is set, view and value lookups, alerts and OK-button calls are forwarded to
 * the dialog; at other times they do nothing.
 */
#include "settings/TMXDialogButtonControl.h"

#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXDialogControl.h"
#include "settings/TMXSettingLabel.h"

#include "platform/gui/LowerLeftFrame.h"

#include <QPushButton>

TMXDialogButtonControl* TMXDialogButtonControl::createControl(
    const std::shared_ptr<TMXDialogButton>& button, int xIndentPosition)
{
    if (!button || !button->isSupported())
        return nullptr;
    return new TMXDialogButtonControl(button, xIndentPosition);
}

TMXDialogButtonControl::TMXDialogButtonControl(
    const std::shared_ptr<TMXDialogButton>& button, int xIndentPosition)
    : TMXButtonControl(button, xIndentPosition), m_dialogWindow(button->dialogData())
{
    // One row: the caption and a small button right after it.
    setFrameSize(700, 35);
    // With an indent of 25 the label is 260 wide and the button starts at 260, so in a row shifted
    // right by 25 it still begins at 285.
    const int labelWidth = 285 - xIndentPosition;
    LowerLeftFrame::setFrame(label(), QRectF(0, 13, labelWidth, 18));
    LowerLeftFrame::setFrame(this->button(), QRectF(labelWidth, 2, 98, 32));
}

void TMXDialogButtonControl::buttonClicked()
{
    if (!m_dialogWindow)
        return;
    TMXDialogControl dialog(m_dialogWindow, window());
    TMXDeviceSettingsView* page = TMXDeviceSettingsView::pageOf(this);
    // The page finds the dialog's views only while it is open.
    m_dialogControl = &dialog;
    if (page)
        page->childViewsChanged();
    dialog.showWindow();
    // The dialog lives on this stack frame, so the pointer is cleared and the page told before it
    // is destroyed; otherwise the registry would keep dangling views.
    m_dialogControl = nullptr;
    if (page)
        page->childViewsChanged();
    m_isDirty = dialog.isDirty();
    setIsModified(true);
    postValueChanged();
}

void TMXDialogButtonControl::showAlertSheet(const QVariantMap& attributes)
{
    if (m_dialogControl && !attributes.isEmpty())
        m_dialogControl->showAlertSheet(attributes);
}

void TMXDialogButtonControl::showOKButton(bool enabled)
{
    if (m_dialogControl)
        m_dialogControl->showOKButton(enabled);
}

void TMXDialogButtonControl::getAllChildViews(TMXViewMap& views)
{
    if (m_dialogControl)
        m_dialogControl->getAllChildViews(views);
}

void TMXDialogButtonControl::updateControlCurrentValue(TMXValueMap& values)
{
    if (m_dialogControl)
        m_dialogControl->updateControlCurrentValue(values);
}
