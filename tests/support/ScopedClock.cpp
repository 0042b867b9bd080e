/*
 * Swaps the installed clock; the destructor installs null, not an earlier clock, so guards do not
 * nest.
 */
#include "tests/support/ScopedClock.h"

namespace nexolt::testsupport {

using KorvaneFramework::Common::ISClock;

ScopedClock::ScopedClock(ISClock& clock)
{
    ISClock::install(&clock);
}

ScopedClock::~ScopedClock()
{
    ISClock::install(nullptr);
}

} // namespace nexolt::testsupport
