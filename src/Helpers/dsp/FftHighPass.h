#pragma once

#include "Helpers/dsp/FreqDomainConvolution.h"

/// The gain at which the slope of an `FftHighPass` starts when its floor is lower still: -28 dB.
inline constexpr double kHighPassCornerGain = 0.04;

/// A linear-phase high-pass that rises, straight on log-log axes, from its corner to unity at a knee. T is
/// float or double.
template <class T>
class FftHighPass : public FreqDomainConvolution<T> {
public:
    using FreqDomainConvolution<T>::FreqDomainConvolution;

    /// `corner` is in Hz. `slope` places the knee on a logarithmic scale from the corner (0) to half the
    /// sample rate (1). `floor` is the gain below the corner. Designs and commits, unless nothing has
    /// changed.
    void SetFrequency(float corner, float slope, float floor);

    /// The same without `ApplyAutoFudge`.
    void SetDesignFrequency(float corner, float slope, float floor);

    /// The window smears the corner downward. This replaces `corner` by the frequency to design for so that
    /// it lands where it was asked for (see HighPassCalibration.h). Only the FFT sizes 2048 and 4096 are
    /// calibrated.
    void ApplyAutoFudge(float& corner, float& slope) const;

    void SetIdealisedFreqResponse(Complex<T>* response) override;

private:
    struct Shape {
        bool operator==(const Shape&) const = default;

        float corner = 0;
        float slope = 0;
        float floor = 0;
    };

    Shape m_shape;
};
