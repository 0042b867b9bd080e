/*
 * Turns a deadline on the installed clock into a poll time-out from 0 to 1000 ms; the cap also
 * keeps the narrowing to int lossless.
 */
#include "model/TMXEventWait.h"

#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>

using KorvaneFramework::Common::ISClock;

int TMXEventWait::sliceUntil(std::chrono::milliseconds deadline)
{
    const std::chrono::milliseconds real = ISClock::instance().realTimeUntil(deadline);
    if (real.count() <= 0)
        return 0;
    return static_cast<int>(std::min(real, kLongestSlice).count());
}

std::chrono::milliseconds TMXEventWait::now()
{
    return ISClock::instance().now();
}
