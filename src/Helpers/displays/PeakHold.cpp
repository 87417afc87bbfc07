#include "Helpers/displays/PeakHold.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

void PeakHold::FollowLevel(float level, uint32_t now, uint32_t holdMs, float exponent) {
    constexpr float kFloor = 1e-10f;
    if (const uint32_t overdue = TakeOverdueMs(now, holdMs); overdue > 0) {
        value = std::max(value, kFloor) / std::pow(static_cast<float>(overdue), exponent);
    }
    Raise(level, now, holdMs);
}

void PeakHold::FollowLinear(float latest, uint32_t now, uint32_t holdMs, float fallPerMs) {
    value -= fallPerMs * static_cast<float>(TakeOverdueMs(now, holdMs));
    Raise(latest, now, holdMs);
}

uint32_t PeakHold::TakeOverdueMs(uint32_t now, uint32_t holdMs) {
    // A hold never ends more than `holdMs` ahead, which tells the future from the past when the ticks wrap.
    if (now == kFrozenTick || heldUntil - now <= holdMs) {
        return 0;
    }
    const uint32_t overdue = now - heldUntil;
    heldUntil = now;
    return overdue;
}

void PeakHold::Raise(float latest, uint32_t now, uint32_t holdMs) {
    if (latest >= value) {
        value = latest;
        heldUntil = now + holdMs;
    }
}
