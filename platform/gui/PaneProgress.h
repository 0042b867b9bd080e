#pragma once

class QWidget;

// Progress shown on the one pane that waits for work: the pane takes no input (it is disabled, so neither
// clicks nor the keyboard reach it) and shows the spinning indicator in the middle of its visible part,
// while the rest of the window stays usable. Shown from the first begin to the matching last end; a pane
// that goes takes its progress with it. Main thread.
class PaneProgress
{
public:
    static void begin(QWidget* pane);
    static void end(QWidget* pane);
    // end, queued for the pane's next turn of the event loop; safe while the pane or an ancestor is being
    // destroyed (the queued end then goes with it).
    static void endLater(QWidget* pane);
    static bool isShown(const QWidget* pane);
};
