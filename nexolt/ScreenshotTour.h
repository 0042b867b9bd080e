#pragma once

#include <QString>

class QWidget;
class TMXAdvanceWindowController;
class TMXAppController;

// For review on a machine without a display: selects every printer of the basic window's strip in turn,
// saves a picture of the window for each into a folder, then one of the order-supplies window in the maker's
// edition, the advanced window's list, tree and all-printers views and, for the first printer whose settings
// can be shown, the advanced window with each tab of its settings page; says where, and quits.
class ScreenshotTour
{
public:
    // advanced: the advanced window, or null when there is none.
    ScreenshotTour(TMXAppController& controller, TMXAdvanceWindowController* advanced, QString folder);

    // After the launch: waits (in the event loop) while each printer is fetched.
    void run();

    // "basic-window-1-Office_Colour.png": the position in the strip and the printer's name, with every
    // character that is not a letter, digit, "-" or "." replaced by "_".
    static QString fileName(int index, const QString& printerName);

private:
    // Runs the event loop until every fetch that was started has handed over.
    static void settle();
    bool save(int index, const QString& printerName);
    bool saveWindow(QWidget* window, const QString& fileName, const QString& what);
    void saveOrderSupplyWindow();
    void runAdvanced();
    void saveSettingsPages();

    TMXAppController& m_controller;
    TMXAdvanceWindowController* m_advanced;
    QString m_folder;
};
