/*
 * Maps setting views to control names and values. controlNameOf tries the concrete view types one
 * after another, and a null name means that the view itself is not entered. Both add methods let a
 * container enter its contents first and then add the view's own entry, which therefore wins when
 * names collide.
 */
#include "settings/TMXViewRegistry.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXIPv4Validation.h"
#include "app/shell/TMXShellServices.h"

using namespace TMXSettings;

QString TMXViewRegistry::controlNameOf(TMXView* view)
{
    if (auto* combo = dynamic_cast<TMXComboBoxControl*>(view))
        return combo->comboBox()->controlName();
    if (auto* dateTime = dynamic_cast<TMXDateTimeControl*>(view))
        return dateTime->dateTime()->controlName();
    if (auto* stepper = dynamic_cast<TMXStepperControl*>(view))
        return stepper->number()->controlName();
    if (auto* editBox = dynamic_cast<TMXEditBoxControl*>(view))
        return editBox->editBox()->controlName();
    if (auto* address = dynamic_cast<TMXIpAddressControl*>(view))
        return address->ipAddress()->controlName();
    if (auto* checkBox = dynamic_cast<TMXCheckBoxControl*>(view))
        return checkBox->checkBox()->controlName();
    if (auto* button = dynamic_cast<TMXButtonControl*>(view))
        return button->buttonType()->controlName();
    if (auto* password = dynamic_cast<TMXPasswordEditBoxControl*>(view))
        return password->editBox()->controlName();
    // Reached for a null view as well, since dynamic_cast of a null pointer gives null.
    return {};
}

void TMXViewRegistry::addView(TMXView* view, TMXViewMap& views)
{
    if (!view)
        return;
    const QString name = controlNameOf(view);
    // Containers that are also buttons (a dialog button) enter themselves and what they hold.
    view->getAllChildViews(views);
    // Tests for null, not for empty: a view whose model has an empty but non-null name is still
    // entered.
    if (!name.isNull())
        views.insert(name, view);
}

void TMXViewRegistry::addCurrentValue(TMXView* view, TMXValueMap& values)
{
    if (!view)
        return;
    view->updateControlCurrentValue(values);
    // A password's text is not added here, although addView does enter the view itself.
    if (dynamic_cast<TMXPasswordEditBoxControl*>(view))
        return;
    const QString name = controlNameOf(view);
    if (!name.isNull())
        values.insert(name, view->currentValue());
}

QString TMXViewRegistry::getControlNameForControl(const QWidget* notificationObject)
{
    TMXView* view = TMXView::fromNotificationObject(notificationObject);
    if (dynamic_cast<TMXComboBoxControl*>(view) || dynamic_cast<TMXDateTimeControl*>(view)
        || dynamic_cast<TMXStepperControl*>(view) || dynamic_cast<TMXCheckBoxControl*>(view)
        || dynamic_cast<TMXButtonControl*>(view))
        return controlNameOf(view);
    // Edit-box, IP-address and password views end here, as do posters that are not live setting
    // views.
    return {};
}

QString TMXViewRegistry::valueForPageRules(TMXView* view)
{
    // The casts simply fail on a null view; the isEmulationView call is the one that needs its own
    // test.
    if (dynamic_cast<TMXComboBoxControl*>(view) || dynamic_cast<TMXIpAddressControl*>(view)
        || dynamic_cast<TMXCheckBoxControl*>(view) || (view && view->isEmulationView()))
        return view->currentValue();
    return {};
}

bool TMXViewRegistry::checkAddressOf(TMXIpAddressControl* view)
{
    // The view must not be null. These three names pass before their value is even read.
    const QString name = view->ipAddress()->controlName();
    if (name == kIPAddress || name == kSubnetMask || name == kGateway)
        return true;
    const QString value = view->currentValue();
    if (StringReplaceExtension::isEmptyString(value))
        return true;
    const uint32_t status = TMXIPv4Validation::checkIPAddressFormat(value);
    if (status == 0)
        return true;
    // The WiFi address gets a message chosen by its control name; other addresses get one made
    // with their display string.
    const QString message = name == kWiFiIPAddress
        ? TMXIPv4Validation::getErrorMessageForControlName(name, status, value)
        : TMXIPv4Validation::getErrorMessageFor(status, value, view->ipAddress()->displayString());
    // Without a message nothing is shown, but the address is still refused.
    if (!message.isNull())
        TMXShellServices::runTMXAlertPanelWithMessage(message);
    return false;
}
