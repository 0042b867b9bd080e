#pragma once

class QWidget;

// What the application controller and the strips ask of the advanced window. The advanced window registers
// itself with the controller (TMXAppController::setAdvanceWindowController); without one, the application
// works in the basic window only.
class TMXAdvanceWindowControl
{
public:
    virtual ~TMXAdvanceWindowControl() = default;

    virtual QWidget* mWindow() = 0;
    // Brought up: listens to the outside services, shows the Home pane and selects a printer.
    virtual void loadAdvanceWindow() = 0;
    virtual void showWindow() = 0;
    // The printer list changed.
    virtual void refreshAllViews() = 0;
    // A live resize of its strip ended.
    virtual void windowDidEndResize() = 0;
};
