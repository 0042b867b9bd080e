/*
 * Turns ms into a duration for the ISClock instance and returns true once sleepFor comes back.
 */
#include "KorvaneFramework/Cmn/SleepMilliseconds.h"

#include "KorvaneFramework/Cmn/ISClock.h"

namespace KorvaneFramework::Common {

bool SleepMilliseconds(uint32_t ms)
{
    ISClock::instance().sleepFor(std::chrono::milliseconds(ms));
    return true;
}

} // namespace KorvaneFramework::Common
