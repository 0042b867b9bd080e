/*
 * Builds a modal window from a dialog page's child controls and keeps edits in the views until OK.
 * The constructor stacks the views and wires the buttons; showWindow() then blocks until the
 * window closes, after which isDirty() tells whether OK took changed values. OK writes through
 * each view's saveValue(), while the other ways out leave the document alone. Meanwhile the owner
 * can fetch the views and their current values, or disable OK.
 */
#include "settings/TMXDialogControl.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXSettingViewFactory.h"
#include "settings/TMXViewRegistry.h"

#include "app/shell/TMXShellServices.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/LowerLeftFrame.h"

#include <QPushButton>

#include <algorithm>

TMXDialogControl::TMXDialogControl(const std::shared_ptr<TMXDialog>& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog)
{
    // The dialog itself must not be null, but it may have no page; the window then holds just the
    // buttons.
    if (dialog->dialogPage()) {
        for (const auto& child : dialog->dialogPage()->childControls()) {
            if (TMXView* view = TMXSettingViewFactory::createNestedView(child, true))
                m_viewArray.append(view);
        }
    }
    const int height = getHeightOfView();
    resize(680, height + 84);

    // Made before the buttons, so Tab runs through the settings from the top and then to OK and Cancel.
    auto* holder = new QWidget(this);
    LowerLeftFrame::setFrame(holder, QRectF(20, 64, 680, height));
    int used = 0;
    for (TMXView* view : m_viewArray) {
        view->setParent(holder);
        // Heights of 35, 35 and 60 give a total of 130 and bottoms at 95, 60 and 0, so the first
        // setting is at the top.
        LowerLeftFrame::setFrame(
            view, QRectF(0, height - used - view->height(), view->width(), view->height()));
        used += view->height();
    }

    auto* strip = new QWidget(this);
    LowerLeftFrame::setFrame(strip, QRectF(340, 0, 360, 64));
    m_okButton = new QPushButton(TMXShellServices::translated(QStringLiteral("OK")), strip);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    LowerLeftFrame::setFrame(m_okButton, QRectF(110, 20, 110, 24));
    // Enter in a field keeps what was typed there; Escape is Cancel.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(TMXShellServices::translated(QStringLiteral("Cancel")), strip);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    LowerLeftFrame::setFrame(m_cancelButton, QRectF(220, 20, 110, 24));
    connect(m_okButton, &QPushButton::clicked, this, [this] { okButtonClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });
    setWindowTitle(TMXShellServices::translated(dialog->displayString()));
}

int TMXDialogControl::getHeightOfView() const
{
    int height = 0;
    for (const TMXView* view : m_viewArray)
        height += view->height();
    return height;
}

void TMXDialogControl::showWindow()
{
    // Only OK sets the flag again, so closing by Cancel or Escape reports no change.
    m_isDirty = false;
    exec();
}

void TMXDialogControl::showAlertSheet(const QVariantMap& attributes)
{
    DesktopServices::Alert alert;
    alert.title = TMXShellServices::translated(attributes.value(QStringLiteral("TITLE")).toString());
    alert.message = TMXShellServices::translated(attributes.value(QStringLiteral("CONTENTS")).toString());
    alert.defaultButton = TMXShellServices::translated(QStringLiteral("OK"));
    DesktopServices::instance().runAlert(alert);
    // OK stays disabled after the alert until showOKButton(true) is called.
    showOKButton(false);
}

void TMXDialogControl::showOKButton(bool enabled)
{
    m_okButton->setEnabled(enabled);
}

void TMXDialogControl::okButtonClicked()
{
    // Asked before saving: an edit box, for one, compares its text with the stored value and would
    // no longer differ afterwards.
    m_isDirty = isAnyChildDirty();
    saveSetting();
    accept();
}

void TMXDialogControl::cancelButtonClicked()
{
    reject();
}

void TMXDialogControl::undoButtonClicked()
{
    populateData();
    // The notices go out in a second loop, after each view was filled again, so a listener does
    // not meet a mix of old and new values.
    for (TMXView* view : m_viewArray)
        view->notifyChange();
}

void TMXDialogControl::saveSetting()
{
    std::ranges::for_each(m_viewArray, &TMXView::saveValue);
}

void TMXDialogControl::populateData()
{
    std::ranges::for_each(m_viewArray, &TMXView::populateData);
}

bool TMXDialogControl::isAnyChildDirty() const
{
    return std::ranges::any_of(m_viewArray, &TMXView::isDirty);
}

void TMXDialogControl::getAllChildViews(TMXViewMap& views)
{
    for (TMXView* view : m_viewArray) {
        // Button views, nested dialog buttons among them, are left out here and in
        // updateControlCurrentValue(), so both maps cover the same views.
        if (!dynamic_cast<TMXButtonControl*>(view))
            TMXViewRegistry::addView(view, views);
    }
}

void TMXDialogControl::updateControlCurrentValue(TMXValueMap& values)
{
    for (TMXView* view : m_viewArray) {
        if (!dynamic_cast<TMXButtonControl*>(view))
            TMXViewRegistry::addCurrentValue(view, values);
    }
}
