/*
 * Measures elapsed time as the difference between two readings of the installed clock.
 */
#include "KorvaneFramework/Cmn/Elapser.h"

#include "KorvaneFramework/Cmn/ISClock.h"

namespace KorvaneFramework::Common {

void Elapser::Reset()
{
    m_start = ISClock::instance().now();
}

uint64_t Elapser::Elapsed()
{
    const auto now = ISClock::instance().now();
    // A reading below the start, possible after another clock is installed, gives 0 instead of
    // wrapping to a huge unsigned value.
    const auto elapsed = now > m_start ? uint64_t((now - m_start).count()) : 0;
    if (elapsed == 0)
        m_start = now;
    return elapsed;
}

} // namespace KorvaneFramework::Common
