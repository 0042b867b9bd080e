#pragma once

#include "KorvaneFramework/Cmn/ISClock.h"

namespace nexolt::testsupport {

// Installs a clock for the lifetime of the guard and restores the system clock after it. Install it while
// no other thread waits on the clock.
class ScopedClock
{
public:
    explicit ScopedClock(KorvaneFramework::Common::ISClock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace nexolt::testsupport
