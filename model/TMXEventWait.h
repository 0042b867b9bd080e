#pragma once

#include <chrono>

// Waits for socket events that the clock seam bounds. The sockets are waited on in short real-time slices
// and the bound is checked on the installed clock after each, so a wait ends on an event at once, and at its
// bound both on the system clock and on a faster test clock.
class TMXEventWait
{
public:
    // The longest real-time slice of one wait.
    static constexpr std::chrono::milliseconds kSlice {25};

    // Milliseconds to pass to poll() for a wait that ends at deadline (by the installed clock); 0 once the
    // deadline has passed.
    static int sliceUntil(std::chrono::milliseconds deadline);
    // The installed clock's time.
    static std::chrono::milliseconds now();
};
