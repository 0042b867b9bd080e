/*
 * Stacks the password boxes of a password pop-up and handles them as a group. The boxes are built
 * once from the pop-up's children, and resetting and saving pass through all of them. saveValue()
 * checks nothing itself, so validateValues() has to be called first and its result respected.
 */
#include "settings/TMXPopupViewControl.h"

#include "settings/TMXFormatString.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXLimitNumberTextField.h"
#include "app/shell/TMXShellServices.h"

using namespace TMXSettings;

TMXPopupViewControl* TMXPopupViewControl::createControl(const std::shared_ptr<TMXControl>& tmxControl, int)
{
    return new TMXPopupViewControl(tmxControl);
}

TMXPopupViewControl::TMXPopupViewControl(const std::shared_ptr<TMXControl>& tmxControl)
    : m_tmxControl(tmxControl)
{
    setFrameSize(500, 35);
    // Any other kind of control gives a view without boxes and with height 0. Children that are
    // not password boxes are skipped.
    if (const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(tmxControl)) {
        for (const auto& child : popup->childArray()) {
            if (const auto box = std::dynamic_pointer_cast<TMXPasswordEditBox>(child))
                m_viewArray.append(TMXPasswordEditBoxControl::createControl(box, 0));
        }
    }
    const int height = getHeightOfView();
    setFrameSize(500, height);
    // Positions count from the bottom: two boxes of 35 make a height of 70, with the first at y =
    // 35 and the second at 0.
    int used = 0;
    for (TMXPasswordEditBoxControl* box : m_viewArray) {
        addSubview(box, QRectF(0, height - used - box->height(), box->width(), box->height()));
        used += box->height();
    }
}

int TMXPopupViewControl::getHeightOfView() const
{
    int height = 0;
    for (const TMXPasswordEditBoxControl* box : m_viewArray)
        height += box->height();
    return height;
}

// Null when the pop-up has no box of that name, which validateValues() allows for.
TMXPasswordEditBoxControl* TMXPopupViewControl::getControlForName(const QString& name) const
{
    for (TMXPasswordEditBoxControl* box : m_viewArray) {
        if (box->editBox()->controlName() == name)
            return box;
    }
    return nullptr;
}

void TMXPopupViewControl::getAllChildViews(TMXViewMap& views)
{
    // The view also enters itself, under the pop-up's own name, so m_tmxControl must not be null.
    views.insert(m_tmxControl->controlName(), this);
    for (TMXPasswordEditBoxControl* box : m_viewArray)
        views.insert(box->editBox()->controlName(), box);
}

void TMXPopupViewControl::resetView()
{
    for (auto it = m_viewArray.rbegin(); it != m_viewArray.rend(); ++it)
        (*it)->resetView();
}

void TMXPopupViewControl::saveValue()
{
    for (TMXPasswordEditBoxControl* box : m_viewArray)
        box->saveValue();
}

// Checks the lengths first, then compares. With a minimum of 4, "1234" and "12" fail on the length
// of the confirmation, and "1234" and "1235" fail as different. A refusal shows a message before
// returning false.
bool TMXPopupViewControl::validateValues()
{
    TMXPasswordEditBoxControl* pass = getControlForName(kPassCode);
    TMXPasswordEditBoxControl* confirm = getControlForName(kConfirmPassCode);
    const auto refuse = [](const QString& message) {
        TMXShellServices::runTMXAlertPanelWithMessage(message);
        return false;
    };
    // Unlike the box's isViolation(), this also counts an empty text as too short when the minimum
    // is above 0.
    const auto tooShort = [](TMXPasswordEditBoxControl* box) {
        return box->currentValue().size() < TMXLimitNumberTextField::intValue(box->editBox()->minValue());
    };
    const auto lengthMessage = [](TMXPasswordEditBoxControl* box) {
        return TMXFormatString::translatedFill(QStringLiteral("%@ should be more than %@ characters"),
            {TMXShellServices::translated(box->editBox()->displayString()), box->editBox()->minValue()});
    };
    if (m_viewArray.isEmpty())
        return true;
    if (pass && !pass->isHidden() && tooShort(pass))
        return refuse(lengthMessage(pass));
    const bool confirmShown = confirm && !confirm->isHidden();
    // Without a visible confirmation no new password is being set, so the entry has to match the
    // one stored in the model.
    if (!confirmShown) {
        if (pass && pass->currentValue() != pass->editBox()->currentValue())
            return refuse(QStringLiteral("Please enter valid password"));
        return true;
    }
    if (tooShort(confirm))
        return refuse(lengthMessage(confirm));
    // A confirmation without a pass code box to compare it with ends in the mismatch message.
    if (pass && pass->currentValue() == confirm->currentValue())
        return true;
    return refuse(QStringLiteral("Password and Confirm Password do not match,please verify"));
}
