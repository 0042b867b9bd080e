#pragma once

#include <functional>

class QWidget;

// Runs blocking device work on a detached worker while the main thread waits in a nested event loop: the
// application's modal progress indicator on the window when there is an application controller, a plain
// loop otherwise. Returns once the work has ended, also when someone else ends the indicator early; queued
// calls keep running meanwhile. Main thread only; the work must not touch widgets.
class TMXProgressRun
{
public:
    static void run(QWidget* window, const std::function<void()>& work);
};
