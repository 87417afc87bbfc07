#pragma once

/// One second-order section: y = a0 x + a1 x1 + a2 x2 + b1 y1 + b2 y2. Mind the plus signs: the denominator
/// 1 + d1/z + d2/z^2 is b1 = -d1, b2 = -d2. As it is built, it passes its input through.
struct SectionCoefficients {
    float a0 = 1;
    float a1 = 0;
    float a2 = 0;
    float b1 = 0;
    float b2 = 0;
};

enum class BiquadType {
    Peaking,
    LowShelf,   ///< with a gain of 0, a high-pass
    HighShelf,  ///< with a gain of 0, a low-pass
    LowPass,
    HighPass,
    BandPass,  ///< its peak gain is Q
    Notch,
    ResonatorBandPass,
    ResonatorBandReject,
    Unchanged,  ///< asks `CRecursiveFilter::SetBiquad` to keep its type; designs a pass-through
};

/// A narrow resonator pair: for the same arguments, the outputs of the two sum to the input. Frequency and
/// bandwidth are fractions of the sample rate.
SectionCoefficients DesignBandReject(float frequency, float bandwidth);
SectionCoefficients DesignBandPass(float frequency, float bandwidth);

/// `frequency` is in Hz, below half the sample rate. `gain` counts for the peaking and shelving types only,
/// which reach its square. No argument is checked.
SectionCoefficients DesignBiquad(float frequency, float q, float sampleRate, float gain, BiquadType type);

/// `k` is the prewarped cutoff and `damping` is 1 / Q.
SectionCoefficients DesignButterworthLowPass(float k, float damping);
SectionCoefficients DesignButterworthHighPass(float k, float damping);
SectionCoefficients DesignButterworthPassThrough(float k, float damping);

/// The analogue frequency that the bilinear transform maps to `frequency`.
float Prewarp(float frequency, float sampleRate);
double Prewarp(double frequency, double sampleRate);
