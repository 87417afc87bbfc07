#pragma once

#include <array>

#include "Tarvel/Parameters.h"

/// One band moves a narrow slice of the spectrum to each side. Frequencies are fractions of the sample rate.
struct BandTuning {
    float toRight = 0;  ///< taken out of the left channel and doubled in the right
    float toLeft = 0;   ///< the other way round

    bool operator==(const BandTuning&) const = default;
};

/// The bands that are wanted, from the highest down.
struct BandPlan {
    int count = 0;
    std::array<BandTuning, kMaxBands> bands{};
};

/// Fractions of the sample rate.
struct FrequencyRange {
    float low = 0;
    float high = 0;
};

/// Spreads `count` bands evenly over the octaves of `focus`, a gap beside each, and keeps those that lie
/// inside `bounds` and below half the sample rate. The upper slice of each goes left unless `invert` is set.
BandPlan PlanBands(int count, FrequencyRange focus, FrequencyRange bounds, bool invert);
