#pragma once

#include <functional>

// Hand-over to the main (GUI) thread.
class MainThread
{
public:
    // Queues the call for the main thread's event loop and returns at once, from any thread; the call also
    // runs inside nested loops (the progress indicator's, an alert's).
    static void post(std::function<void()> call);
    static bool isCurrent();
};
