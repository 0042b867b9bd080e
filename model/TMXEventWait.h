#pragma once

#include <chrono>

// Waits for socket events that the clock seam bounds. A wait polls its sockets in real-time slices and
// checks its bound on the installed clock after each, so it ends at once on an event and at its bound on the
// system clock as on a faster test clock: each slice is the real time the installed clock needs at most to
// reach the bound.
class TMXEventWait
{
public:
    // The longest real-time slice of one wait.
    static constexpr std::chrono::milliseconds kLongestSlice {1000};

    // Milliseconds to pass to poll() for a wait that ends at deadline (by the installed clock); 0 once the
    // deadline has passed.
    static int sliceUntil(std::chrono::milliseconds deadline);
    // The installed clock's time.
    static std::chrono::milliseconds now();
};
