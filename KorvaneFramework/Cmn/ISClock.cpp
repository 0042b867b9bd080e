/*
 * Routes time readings and waits to the installed clock, or to one built on steady_clock while
 * none is installed. The choice is made anew at each call of instance, so a reference kept from
 * before an install still leads to the old clock.
 */
#include "KorvaneFramework/Cmn/ISClock.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace KorvaneFramework::Common {
namespace {

class SystemClock final : public ISClock
{
public:
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        if (duration.count() > 0)
            std::this_thread::sleep_for(duration);
    }
};

// Never destroyed: a worker may still be sleeping on it while the process exits.
ISClock& systemClock()
{
    static auto* const clock = new SystemClock;
    return *clock;
}

// Not owned: install neither copies nor deletes a clock, so the installer keeps it alive while it
// can be used.
std::atomic<ISClock*> gInstalled{nullptr};

} // namespace

std::chrono::milliseconds ISClock::realTimeUntil(std::chrono::milliseconds deadline) const
{
    // With a deadline of 500, a reading of 480 gives 20, and one of 530 gives 0 instead of -30.
    return std::max(deadline - now(), std::chrono::milliseconds(0));
}

ISClock& ISClock::instance()
{
    ISClock* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : systemClock();
}

void ISClock::install(ISClock* clock)
{
    gInstalled.store(clock, std::memory_order_release);
}

} // namespace KorvaneFramework::Common
