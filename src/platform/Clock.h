#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

/// Milliseconds since some fixed moment. Wraps after 49.7 days.
uint32_t TickCount();

/// A fine, steady counter for timing code.
int64_t PerformanceCounter();
inline constexpr int64_t kPerformanceCountsPerSecond = 10'000'000;

void SleepMs(uint32_t milliseconds);

/// The source of time behind the functions above. Called from any thread, the audio thread included.
class Clock {
public:
    virtual std::chrono::nanoseconds Now() = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;

protected:
    ~Clock() = default;
};

/// Puts `clock` in the place of the system's; null brings the system's back. Threads that are running may
/// still be inside the previous clock.
void ReplaceClock(Clock* clock);

}  // namespace platform
