#include "Helpers/dsp/HighPassCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/dsp/FftHighPass.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kSampleRate = 44100;

float MeasureCorner(FftHighPass<double>& filter, float frequency, float slope) {
    // At half the sample rate there is no room for a slope.
    filter.SetDesignFrequency(frequency, frequency < kSampleRate / 2 ? slope : 0, 0);
    const auto response = filter.GetActiveResponse();
    const auto risen = std::ranges::find_if(response, [](const Complex<double>& bin) {
        return std::hypot(bin.re, bin.im) >= kHighPassCornerGain;
    });
    const int corner = std::max(static_cast<int>(risen - response.begin()) - 1, 0);
    return static_cast<float>(corner) * kSampleRate / static_cast<float>(filter.GetFftSize());
}

/// A place on an axis: `fraction` of the way from entry `lower` to the next.
struct Position {
    std::size_t lower;
    float fraction;
};

Position Locate(std::span<const float> axis, float value) {
    const auto upper =
        std::find_if(axis.begin() + 1, axis.end() - 1, [value](float entry) { return entry >= value; });
    const float low = *(upper - 1);
    const float fraction = *upper > low ? Limit((value - low) / (*upper - low), 0.0f, 1.0f) : 0;
    return {static_cast<std::size_t>(upper - axis.begin() - 1), fraction};
}

}  // namespace

HighPassCalibration::HighPassCalibration(int fftSize) {
    FftHighPass<double> filter(fftSize, fftSize / 2, 1);
    filter.m_fSampleRate = kSampleRate;
    for (std::size_t column = 0; column < kSlopes.size(); ++column) {
        std::ranges::transform(kDesignFrequencies, m_columns[column].begin(), [&](float frequency) {
            return MeasureCorner(filter, frequency, kSlopes[column]);
        });
    }
}

const HighPassCalibration* HighPassCalibration::ForSize(int fftSize) {
    constexpr int kSmall = 2048;
    constexpr int kLarge = 4096;
    if (fftSize == kSmall) {
        static const HighPassCalibration small(kSmall);
        return &small;
    }
    if (fftSize == kLarge) {
        static const HighPassCalibration large(kLarge);
        return &large;
    }
    return nullptr;
}

float HighPassCalibration::DesignFrequencyFor(float corner, float slope) const {
    const auto inColumn = [&](std::size_t column) {
        const auto [row, fraction] = Locate(m_columns[column], corner);
        return std::lerp(kDesignFrequencies[row], kDesignFrequencies[row + 1], fraction);
    };
    const auto [column, fraction] = Locate(kSlopes, slope);
    return std::lerp(inColumn(column), inColumn(column + 1), fraction);
}
