// The logarithmic scales on which settings lie.

#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Tarvel.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kLowestFrequency = 20;
constexpr double kHighestFrequency = 22000;
constexpr float kLowestRate = 0.00625f;
constexpr double kNominalHighestRate = 160;
constexpr double kLowestGain = 0.001;

float Log(double value) {
    return static_cast<float>(std::log(value));
}

const float kLogLowestFrequency = Log(kLowestFrequency);
const float kLogFrequencySpan = Log(kHighestFrequency) - kLogLowestFrequency;
const float kLogLowestRate = Log(kLowestRate);
// The lowest rate itself is taken off, not its logarithm, so the scale ends far below its nominal top. Stored
// speeds rely on this span.
const float kLogRateSpan = Log(kNominalHighestRate) - kLowestRate;
const float kLogLowestGain = Log(kLowestGain);

}  // namespace

float ATarvel::ParamToFrequency(float value) {
    return std::exp(kLogLowestFrequency + value * kLogFrequencySpan);
}

float ATarvel::ParamToRate(float value) {
    return std::exp(kLogLowestRate + value * kLogRateSpan);
}

float ATarvel::ParamToAttenuation(float value) {
    return std::exp(value * kLogLowestGain);
}

float ATarvel::ParamToGain(float value) {
    return std::exp(kLogLowestGain - value * kLogLowestGain);
}
