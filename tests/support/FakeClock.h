#pragma once

#include <cstdint>

/// While it lives, time stands still except for `Advance` and for sleeps, which pass at once.
class FakeClock {
public:
    explicit FakeClock(uint32_t startTick = 1'000'000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint32_t milliseconds);
    void SetTick(uint32_t tick);
};
