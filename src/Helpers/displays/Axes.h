#pragma once

#include <cmath>

#include "Helpers/base/Numeric.h"

/// A stretch of an axis, in hertz or in decibels.
struct AxisRange {
    float low = 0;
    float high = 0;

    constexpr float Span() const { return high - low; }
    /// The value at `fraction` of the way from the top of a linear axis down.
    constexpr float FromTop(float fraction) const { return high - fraction * Span(); }

    friend constexpr bool operator==(const AxisRange&, const AxisRange&) = default;
};

/// Frequencies above 0, spread logarithmically over `width` pixels. Both mappings go on beyond the ends.
struct LogAxis {
    AxisRange hertz;
    int width = 0;

    double LogSpan() const { return std::log(double{hertz.high} / hertz.low); }
    int PixelOf(double frequency) const {
        constexpr double kFarOutside = 1e9;  // leaves room to add and subtract pixels
        return Truncate(
            Limit(std::log(frequency / hertz.low) / LogSpan() * width, -kFarOutside, kFarOutside));
    }
    float FrequencyAt(int pixel) const {
        return static_cast<float>(hertz.low * std::exp(pixel * LogSpan() / width));
    }
};

/// The height of a linear level on a logarithmic scale: `ceiling` where its natural logarithm is
/// `reference`, `scale` less for each unit below that, and never outside 0 ... `ceiling`.
inline float MapLogValueToPixels(float level, float scale, float reference, float ceiling) {
    return level > 0 ? Limit((std::log(level) - reference) * scale + ceiling, 0.0f, ceiling) : 0.0f;
}
