#pragma once

#include <chrono>
#include <cstdint>

namespace KorvaneFramework::Common {

// The end of one exchange with a device: a budget of milliseconds from construction, measured on the clock
// seam (ISClock). Each wait of the exchange is cut to what is left, so the exchange as a whole ends on time
// however the device spreads its bytes. Copyable; belongs to one thread.
class SDeadline
{
public:
    explicit SDeadline(uint32_t budgetMs);

    // Milliseconds left, 0 once the budget is spent.
    uint32_t remainingMs() const;
    bool passed() const { return remainingMs() == 0; }
    // A wait of at most timeoutMs that also ends with the budget.
    uint32_t cut(uint32_t timeoutMs) const;

private:
    std::chrono::milliseconds m_end;
};

} // namespace KorvaneFramework::Common
