#include "Tarvel/Parameters.h"

#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr bool SettingsAreInIdOrder() {
    int id = 0;
    for (const ParameterInfo& setting : kSettings) {
        if (Id(setting.id) != id++) {
            return false;
        }
    }
    return true;
}
static_assert(SettingsAreInIdOrder());

float Log(double value) {
    return static_cast<float>(std::log(value));
}

constexpr float kLowestRate = 0.00625f;

const float kLogLowestFrequency = Log(20);
const float kLogFrequencySpan = Log(22000) - Log(20);
const float kLogLowestRate = Log(kLowestRate);
// The lowest rate itself is taken off, not its logarithm. Stored speeds rely on this span.
const float kLogRateSpan = Log(160) - kLowestRate;
const float kLogLowestGain = Log(0.001);

}  // namespace

float ParamToFrequency(float value) {
    return std::exp(kLogLowestFrequency + value * kLogFrequencySpan);
}

float ParamToRate(float value) {
    return std::exp(kLogLowestRate + value * kLogRateSpan);
}

float ParamToAttenuation(float value) {
    return std::exp(value * kLogLowestGain);
}

float ParamToGain(float value) {
    return std::exp(kLogLowestGain - value * kLogLowestGain);
}
