#include "platform/Clock.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {

std::atomic<Clock*> g_replacement{nullptr};  // written by ReplaceClock, read by every thread

std::chrono::nanoseconds Now() {
    Clock* clock = g_replacement;
    return clock ? clock->Now() : std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace

uint32_t TickCount() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now()).count());
}

int64_t PerformanceCounter() {
    using Counts = std::chrono::duration<int64_t, std::ratio<1, kPerformanceCountsPerSecond>>;
    return std::chrono::duration_cast<Counts>(Now()).count();
}

void SleepMs(uint32_t milliseconds) {
    const std::chrono::milliseconds duration(milliseconds);
    if (Clock* clock = g_replacement) {
        clock->Sleep(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

void ReplaceClock(Clock* clock) {
    g_replacement = clock;
}

}  // namespace platform
