#pragma once

#include "app/shell/TMXSettingsPane.h"

class QScrollArea;

// What the shell asks of the device-settings pane (TMXDeviceSettingsView of the settings forms).
class TMXDeviceSettingsPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    // Reloads the selected printer's settings page on a worker; returns at once.
    virtual void updatePage() { }
    // Rebuilds the shown page's controls for the window's new width.
    virtual void viewDidEndLiveResize() { }
    // The scroll area holding the shown page's controls; null while none is built.
    virtual QScrollArea* controlsView() { return nullptr; }
};
