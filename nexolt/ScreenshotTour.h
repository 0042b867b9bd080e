#pragma once

#include <QString>

#include <functional>
#include <memory>

class DesktopServices;
class QWidget;
class TMXAdvanceWindowController;
class TMXAppController;

// For review on a machine without a display: selects every printer of the basic window's strip in turn,
// saves a picture of the window for each into a folder, then one of the order-supplies window in the maker's
// edition, the advanced window's list, tree and all-printers views, its panes for the first printer that
// answers and, for the first printer whose settings can be shown, each tab of its settings page and the
// storage dialogs its buttons open; says when the first window is drawn (with what the program has resident
// then), where each picture went, and quits. Alerts shown meanwhile are answered with their default button
// and listed; nothing is started or opened outside the program. With NEXOLT_TOUR_IDLE_SECONDS set, the
// windows a user most often leaves open (the basic window on the first printer with several toners, the
// order window, the advanced window's Home, device-settings, scan, fax and job-accounting panes) are each
// left alone that long once filled, and the tour says what processor time the program used meanwhile.
class ScreenshotTour
{
public:
    // advanced: the advanced window once the advanced mode has brought it up, or null when there is none;
    // prefix: put before every file name ("dark-" for the dark palette's pictures).
    ScreenshotTour(TMXAppController& controller, std::function<TMXAdvanceWindowController*()> advanced,
                   QString folder, QString prefix = {});
    ~ScreenshotTour();
    ScreenshotTour(const ScreenshotTour&) = delete;
    ScreenshotTour& operator=(const ScreenshotTour&) = delete;

    // After the launch: waits (in the event loop) while each printer is fetched. A picture that cannot be
    // saved ends the tour.
    void run();
    // True once a picture could not be saved, or the folder not written: the run did not do its job.
    bool failed() const { return m_failed; }

    // "basic-window-1-Office_Colour.png": the position in the strip and the printer's name, with every
    // character that is not a letter, digit, "-" or "." replaced by "_".
    static QString fileName(int index, const QString& printerName);

private:
    // The tour goes on while neither a failure nor the quit ended it.
    bool stopped() const;
    // Runs the event loop until every fetch that was started has handed over and the windows are laid out.
    static void settle();
    bool save(int index, const QString& printerName);
    bool saveWindow(QWidget* window, const QString& fileName, const QString& what);
    // Leaves the program alone for the idle time, if one was asked for, and reports the processor time it
    // used: "idle WHAT: cpu N ms in M ms".
    void idle(const QString& what);
    void saveOrderSupplyWindow();
    void runAdvanced();
    void saveAdvancedPanes();
    void saveSettingsPages();
    // Presses the shown page's storage buttons; each dialog they open is saved, then closed.
    void saveStorageDialogs();
    // Runs open(), which shows a modal dialog, and saves that dialog once it is up, then closes it.
    bool saveDialogOpenedBy(const std::function<void()>& open, const QString& fileName, const QString& what);

    TMXAppController& m_controller;
    std::function<TMXAdvanceWindowController*()> m_advancedWindow;
    TMXAdvanceWindowController* m_advanced = nullptr;
    QString m_folder;
    QString m_prefix;
    int m_idleSeconds = 0;
    bool m_drawnReported = false;
    bool m_failed = false;
    std::unique_ptr<DesktopServices> m_desktop;
};
