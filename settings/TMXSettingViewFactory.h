#pragma once

#include "settings/document/TMXControl.h"

class TMXDeviceSettingsView;
class TMXView;

// Picks the view class for a model object of a page; null for one that has no page-level view (static
// texts, IP addresses and help texts are shown only inside groups).
class TMXSettingViewFactory
{
public:
    static TMXView* createTMXView(
        const std::shared_ptr<TMXControl>& model, TMXDeviceSettingsView* settingView);
    // The view of a setting inside a dialog or an emulation's page: combo boxes, groups (with the short
    // separator line or not), static texts, check boxes, numbers and buttons, a nested dialog button being
    // a plain button there; null for any other.
    static TMXView* createNestedView(const std::shared_ptr<TMXControl>& model, bool shortSeparatorLine);
};
