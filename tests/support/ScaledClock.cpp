/*
 * Maps real time to a faster time line that starts at the steady clock's reading on construction.
 * now() multiplies the real time elapsed since then, while sleepFor() and realTimeUntil() divide
 * to get back to real time.
 */
#include "tests/support/ScaledClock.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace nexolt::testsupport {

ScaledClock::ScaledClock(double speedUp)
    : m_speedUp(speedUp), m_realStart(RealClock::now()),
      m_start(std::chrono::duration_cast<std::chrono::milliseconds>(m_realStart.time_since_epoch()))
{
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(speedUp >= 1.0))
        throw std::invalid_argument("ScaledClock needs a speed-up of at least 1");
}

std::chrono::milliseconds ScaledClock::now() const
{
    const std::chrono::duration<double, std::milli> real = RealClock::now() - m_realStart;
    // At a speed-up of 100, 25 ms of real time move the clock on by 2500 ms.
    return m_start + std::chrono::milliseconds(static_cast<int64_t>(real.count() * m_speedUp));
}

void ScaledClock::sleepFor(std::chrono::milliseconds duration)
{
    if (duration.count() <= 0)
        return;
    // Sleeping until a point of the shared time line, not for a stretch, keeps the order of wake-ups.
    const std::chrono::duration<double, std::milli> target = (now() + duration - m_start) / m_speedUp;
    std::this_thread::sleep_until(m_realStart + std::chrono::duration_cast<RealClock::duration>(target));
}

std::chrono::milliseconds ScaledClock::realTimeUntil(std::chrono::milliseconds deadline) const
{
    const std::chrono::milliseconds left = deadline - now();
    if (left.count() <= 0)
        return std::chrono::milliseconds(0);
    // Rounded up: 1 ms left at a speed-up of 100 gives 1, not 0, so a caller does not poll without
    // blocking before the deadline.
    return std::chrono::milliseconds(static_cast<int64_t>(std::ceil(left.count() / m_speedUp)));
}

} // namespace nexolt::testsupport
