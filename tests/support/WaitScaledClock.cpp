#include "tests/support/WaitScaledClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace nexolt::testsupport {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

WaitScaledClock::WaitScaledClock(double speedUp) : m_speedUp(speedUp), m_followed(std::this_thread::get_id())
{
    if (!(speedUp >= 1.0))
        throw std::invalid_argument("WaitScaledClock needs a speed-up of at least 1");
    if (::pthread_getcpuclockid(::pthread_self(), &m_processorClock) != 0)
        throw std::runtime_error("WaitScaledClock cannot read the thread's processor time");
    // Time spent queued for a processor; without it, only processor time is told apart from waiting.
    m_schedulerStatistics = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    m_realStart = RealClock::now();
    m_busyStart = busyTime().value_or(nanoseconds(0));
    m_start = std::chrono::duration_cast<milliseconds>(m_realStart.time_since_epoch());
    m_followedLatest = m_othersLatest = m_start.count();
}

WaitScaledClock::~WaitScaledClock()
{
    if (m_schedulerStatistics >= 0)
        ::close(m_schedulerStatistics);
}

std::optional<nanoseconds> WaitScaledClock::busyTime() const
{
    timespec processor {};
    if (::clock_gettime(m_processorClock, &processor) != 0)
        return std::nullopt;
    nanoseconds busy = std::chrono::seconds(processor.tv_sec) + nanoseconds(processor.tv_nsec);
    // "processor-time queued-time slices", in nanoseconds.
    char text[96];
    const ssize_t size
        = m_schedulerStatistics >= 0 ? ::pread(m_schedulerStatistics, text, sizeof text - 1, 0) : -1;
    if (size > 0) {
        text[size] = '\0';
        char* end = nullptr;
        std::strtoull(text, &end, 10);
        busy += nanoseconds(std::strtoull(end, nullptr, 10));
    }
    return busy;
}

milliseconds WaitScaledClock::now() const
{
    const nanoseconds real = RealClock::now() - m_realStart;
    // Read after the real time, the busy time may run a little ahead of it. Should the followed thread have
    // ended too early, the clock runs on as a plain scaled one.
    const nanoseconds busy
        = std::clamp(busyTime().value_or(m_busyStart) - m_busyStart, nanoseconds(0), real);
    const double scaled = m_speedUp * double(real.count()) - (m_speedUp - 1) * double(busy.count());
    int64_t value = m_start.count() + int64_t(scaled / 1e6);

    const bool followed = std::this_thread::get_id() == m_followed;
    if (!followed)
        value = std::max(value, m_followedLatest.load());
    std::atomic<int64_t>& latest = followed ? m_followedLatest : m_othersLatest;
    int64_t seen = latest.load();
    while (seen < value && !latest.compare_exchange_weak(seen, value))
        continue;
    return milliseconds(std::max(seen, value));
}

void WaitScaledClock::sleepFor(milliseconds duration)
{
    if (duration.count() <= 0)
        return;
    // The clock runs at most speedUp times real time, so each sleep ends at or before the target; the
    // followed thread's own sleep reaches it in one.
    const milliseconds target = now() + duration;
    for (milliseconds left = duration; left.count() > 0; left = target - now())
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left.count() / m_speedUp));
}

milliseconds WaitScaledClock::realTimeUntil(milliseconds deadline) const
{
    const milliseconds left = deadline - now();
    return left.count() > 0 ? milliseconds(int64_t(std::ceil(left.count() / m_speedUp))) : milliseconds(0);
}

} // namespace nexolt::testsupport
