#include "Helpers/dsp/Weighting.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kTiltPivotHz = 1000;

/// Frequency to this power rises by 1 dB an octave.
constexpr double kExponentPerDb = std::numbers::ln10 / (10 * std::numbers::ln2);

double Square(double value) {
    return value * value;
}

/// The loudness curves are the transfer functions of the weighting networks, with the frequency put in for s.
double Weight(WeightingType type, double f) {
    const double common = Square(f / ((f + 129.4f) * (f + 76655)));
    switch (type) {
        case WeightingType::None: return 1;
        case WeightingType::A: return 7397049856.0 * common * f * f / ((f + 676.7f) * (f + 4636));
        case WeightingType::B: return 5991849984.0 * common * f / (f + 995.9f);
        case WeightingType::C: return 5917969920.0 * common;
        case WeightingType::D:
            return 91104.32f * f * (f * f + 6532 * f + 4.0975e7) /
                   ((f + 1776.3f) * (f + 7288.5) * (f * f + 21514 * f + 3.8836e8));
        default: {
            const int dbPerOctave = static_cast<int>(type) - static_cast<int>(WeightingType::Tilt1Db) + 1;
            return std::pow(f / kTiltPivotHz, dbPerOctave * kExponentPerDb);
        }
    }
}

}  // namespace

void ComputeWeightingCurve(std::span<float> curve, WeightingType type, float hertzPerBin) {
    for (std::size_t bin = 0; bin < curve.size(); ++bin) {
        curve[bin] = static_cast<float>(Weight(type, static_cast<float>(bin > 0 ? bin : 1) * hertzPerBin));
    }
}
