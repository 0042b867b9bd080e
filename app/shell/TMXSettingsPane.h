#pragma once

#include <QWidget>

// A pane of the advanced window that the settings forms or the features provide (the device settings, scan,
// fax and screen-print panes). The bodies here are the least behaviour, for a pane that is not built yet.
class TMXSettingsPane : public QWidget
{
public:
    using QWidget::QWidget;

    // True when the pane may be left: at once when nothing is unsaved, else as the user answers.
    virtual bool pageChangeShowAlert() { return true; }
    // Forgets the pane's unsaved marks.
    virtual void resetIsModified() { }
};
