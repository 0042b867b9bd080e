#pragma once

#include <functional>

// Runs a blocking device exchange on a worker while the main thread waits in the application's progress
// indicator on the advanced window (or, without the shell, in a plain modal run), so the window stays
// drawn and queued calls keep running. Returns the body's result. Main thread; the body must own or
// outlive-check what it touches, since the caller waits for it.
class TMXBlockingWork
{
public:
    static bool run(std::function<bool()> body);
};
