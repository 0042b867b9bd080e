#pragma once

#include <chrono>
#include <cstdint>

namespace KorvaneFramework::Common {

// A millisecond stopwatch on the clock seam (ISClock), started when it is made.
class Elapser
{
public:
    Elapser() { Reset(); }

    void Reset();
    // Whole milliseconds since the start. A reading of 0 restarts the stopwatch from that moment.
    uint64_t Elapsed();
    bool IsIntervalPassed(uint64_t ms) { return Elapsed() >= ms; }

private:
    std::chrono::milliseconds m_start {0};
};

} // namespace KorvaneFramework::Common
