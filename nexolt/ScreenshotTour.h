#pragma once

#include <QString>

class QWidget;
class TMXAppController;

// For review on a machine without a display: selects every printer of the basic window's strip in turn,
// saves a picture of the window for each into a folder, then one of the order-supplies window in the maker's
// edition, says where, and quits.
class ScreenshotTour
{
public:
    ScreenshotTour(TMXAppController& controller, QString folder);

    // After the launch: blocks while each printer is fetched.
    void run();

    // "basic-window-1-Office_Colour.png": the position in the strip and the printer's name, with every
    // character that is not a letter, digit, "-" or "." replaced by "_".
    static QString fileName(int index, const QString& printerName);

private:
    bool save(int index, const QString& printerName);
    bool saveWindow(QWidget* window, const QString& fileName, const QString& what);
    void saveOrderSupplyWindow();

    TMXAppController& m_controller;
    QString m_folder;
};
