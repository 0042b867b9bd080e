/*
 * Adds the summed length of past sleeps to the steady clock; sleeps of zero or less are ignored,
 * so time never runs back.
 */
#include "tests/support/SkipClock.h"

namespace nexolt::testsupport {

std::chrono::milliseconds SkipClock::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        + std::chrono::milliseconds(m_skipped.load());
}

void SkipClock::sleepFor(std::chrono::milliseconds duration)
{
    if (duration.count() > 0)
        m_skipped += duration.count();
}

} // namespace nexolt::testsupport
