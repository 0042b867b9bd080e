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
};
