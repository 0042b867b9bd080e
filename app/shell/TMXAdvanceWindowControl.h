#pragma once

#include <memory>

class QString;
class QWidget;
class TMXPrinter;

// What the application controller, the strips and the panes ask of the advanced window. The advanced window registers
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
    // A printer named by a later start of the application: chosen in the printer list as the user would.
    virtual void selectPrinter(const std::shared_ptr<TMXPrinter>& printer) = 0;
    // A live resize of its strip ended.
    virtual void windowDidEndResize() = 0;
    // Shows the view as the pane, from its top; the pane shown before is kept.
    virtual void displayView(QWidget* view) = 0;
    // The printer list's message pane in place of the shown pane (unless skip): a picture, the message, for
    // a network printer the program-link message, and a button that opens the device's web page.
    virtual void addTMXNotSupportedView(bool skip, const std::shared_ptr<TMXPrinter>& printer,
        const QString& buttonImageName, const QString& buttonMessage, const QString& messageToUser,
        const QString& programLinkMessage, QWidget* parentView) = 0;
    // Whether the pane it shows may be left: a pane with unsaved changes asks the user, whose No (and
    // Escape) keeps it. Agreed, the pane's changes count as given up, so nothing asks about them again.
    virtual bool mayLeaveShownPane() { return true; }
};
