#pragma once

#include <cstdint>

namespace KorvaneFramework::Common {

// Blocks the calling thread for ms milliseconds on the clock seam (ISClock); true when the wait ran to its
// end.
bool SleepMilliseconds(uint32_t ms);

} // namespace KorvaneFramework::Common
