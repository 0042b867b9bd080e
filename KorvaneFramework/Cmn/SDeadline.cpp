/*
 * Turns a millisecond budget into a fixed end time on the ISClock clock and measures each wait
 * against it.
 */
#include "KorvaneFramework/Cmn/SDeadline.h"

#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>

namespace KorvaneFramework::Common {

SDeadline::SDeadline(uint32_t budgetMs)
    : m_end(ISClock::instance().now() + std::chrono::milliseconds(budgetMs))
{ }

uint32_t SDeadline::remainingMs() const
{
    const long long left = (m_end - ISClock::instance().now()).count();
    // Past the end the difference turns negative and counts as 0.
    return left > 0 ? uint32_t(std::min<long long>(left, UINT32_MAX)) : 0;
}

uint32_t SDeadline::cut(uint32_t timeoutMs) const
{
    return std::min(timeoutMs, remainingMs());
}

} // namespace KorvaneFramework::Common
