#include "support/FakeClock.h"

#include <atomic>
#include <thread>

#include "platform/Clock.h"

namespace {

class SteppedClock final : public platform::Clock {
public:
    std::chrono::nanoseconds Now() override { return std::chrono::milliseconds(nowMs); }
    void Sleep(std::chrono::milliseconds duration) override {
        nowMs += duration.count();
        std::this_thread::yield();
    }

    std::atomic<int64_t> nowMs{0};
};

// Static, because a worker thread may still be reading it when a FakeClock ends.
SteppedClock g_clock;

}  // namespace

FakeClock::FakeClock(uint32_t startTick) {
    SetTick(startTick);
    platform::ReplaceClock(&g_clock);
}

FakeClock::~FakeClock() {
    platform::ReplaceClock(nullptr);
}

void FakeClock::Advance(uint32_t milliseconds) {
    g_clock.nowMs += milliseconds;
}

void FakeClock::SetTick(uint32_t tick) {
    g_clock.nowMs = tick;
}
