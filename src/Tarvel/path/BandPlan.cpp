#include "Tarvel/path/BandPlan.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

/// A resonator tuned higher would sound at a mirrored frequency, and near the sample rate overflow.
constexpr float kHalfTheRate = 0.5f;

}  // namespace

BandPlan PlanBands(int count, FrequencyRange focus, FrequencyRange bounds, bool invert) {
    // The limits can be crossed for a moment while another thread moves both.
    const auto [bottom, top] = std::minmax(focus.low, focus.high);
    const float step = std::exp(std::log(bottom / top) / static_cast<float>(2 * count + 1));
    const float ceiling = std::min(bounds.high, kHalfTheRate);

    float edge = top;
    for (; count > 0 && edge * step > ceiling; --count) {
        edge *= step * step;
    }

    BandPlan plan;
    while (plan.count < count) {
        const float upper = edge * step;
        const float lower = upper * step;
        if (lower < bounds.low) {
            break;
        }
        plan.bands[plan.count++] = invert ? BandTuning{upper, lower} : BandTuning{lower, upper};
        edge = lower;
    }
    return plan;
}
