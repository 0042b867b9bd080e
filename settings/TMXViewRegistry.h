#pragma once

#include "settings/TMXView.h"

class TMXIpAddressControl;

// How the page and the group views find a view's control name and value: the plain setting views by their
// model, the containers through their own getAllChildViews and updateControlCurrentValue.
class TMXViewRegistry
{
public:
    // Enters the view (or what the container holds) under its control name; a later one replaces.
    static void addView(TMXView* view, TMXViewMap& views);
    // Enters the view's current value (or the container's) under its control name.
    static void addCurrentValue(TMXView* view, TMXValueMap& values);
    // The control name of a combo-box, date-time, stepper, check-box or button view; null for anything
    // else, number fields included.
    static QString getControlNameForControl(const QWidget* notificationObject);
    // The value that page rules read: combo-box, IP-address, check-box and emulation views; null otherwise.
    static QString valueForPageRules(TMXView* view);
    // The format check of an IP-address view outside the address, mask and gateway (the page checks those
    // together); an empty value passes. A refusal tells the user.
    static bool checkAddressOf(TMXIpAddressControl* view);
    // The model's control name of a plain setting view; null for containers and decorations.
    static QString controlNameOf(TMXView* view);
};
