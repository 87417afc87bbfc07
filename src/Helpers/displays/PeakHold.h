#pragma once

#include <cstdint>

/// In place of the tick count while a display is frozen: no peak falls.
inline constexpr uint32_t kFrozenTick = 0;

/// The highest recent value, which stays for `holdMs` and then falls. Call one `Follow` for every frame.
struct PeakHold {
    /// Each frame divides the peak by (milliseconds since the last)^`exponent`.
    void FollowLevel(float level, uint32_t now, uint32_t holdMs, float exponent);
    /// The peak loses `fallPerMs` each millisecond, down to `latest`.
    void FollowLinear(float latest, uint32_t now, uint32_t holdMs, float fallPerMs);

    float value = 0;
    uint32_t heldUntil = 0;  ///< a tick; set it anew when the hold time changes

private:
    uint32_t TakeOverdueMs(uint32_t now, uint32_t holdMs);
    void Raise(float latest, uint32_t now, uint32_t holdMs);
};
