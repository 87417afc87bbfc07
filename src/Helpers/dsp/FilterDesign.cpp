#include "Helpers/dsp/FilterDesign.h"

#include <cmath>
#include <numbers>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kPoleDistancePerBandwidth = 3;
constexpr double kResonatorQScale = 10.1;
constexpr double kRejectQOffset = 0.1;

/// The designs work in double but keep each named term as a float. Low bands are sensitive to that rounding,
/// so it is part of the sound.
double AsFloat(double value) {
    return static_cast<float>(value);
}

SectionCoefficients Section(double a0, double a1, double a2, double b1, double b2, double divisor = 1) {
    const auto scaled = [divisor](double value) { return static_cast<float>(value / divisor); };
    return {scaled(a0), scaled(a1), scaled(a2), scaled(b1), scaled(b2)};
}

struct Resonator {
    Resonator(double frequency, double bandwidth)
        : r(AsFloat(1 - kPoleDistancePerBandwidth * bandwidth)),
          c(AsFloat(std::cos(kTwoPi * frequency))),
          k(AsFloat((1 - 2 * r * c + r * r) / (2 - 2 * c))) {}

    SectionCoefficients WithZeros(double a0, double a1, double a2) const {
        return Section(a0, a1, a2, 2 * r * c, -r * r);
    }

    double r;  ///< radius of the poles
    double c;  ///< cosine of their angle
    double k;  ///< gives the band-reject unit gain at 0 Hz
};

/// `side` is 1 for the low shelf and -1 for the high shelf, which is its mirror image about a quarter of the
/// sample rate.
SectionCoefficients Shelf(double cosine, double alpha, double gain, double side) {
    const double c = side * cosine;
    const double sum = gain + 1;
    const double difference = gain - 1;
    const double slope = 2 * std::sqrt(gain) * alpha;
    return Section(gain * (sum - difference * c + slope), side * 2 * gain * (difference - sum * c),
                   gain * (sum - difference * c - slope), side * 2 * (difference + sum * c),
                   -(sum + difference * c - slope), sum + difference * c + slope);
}

/// The poles that the Butterworth low-pass and high-pass share, under the zeros edge + middle/z + edge/z^2.
SectionCoefficients Butterworth(double k, double damping, double edge, double middle) {
    return Section(edge, middle, edge, 2 * (1 - k * k), k * damping - 1 - k * k, k * k + k * damping + 1);
}

}  // namespace

SectionCoefficients DesignBandReject(float frequency, float bandwidth) {
    const Resonator band(frequency, bandwidth);
    return band.WithZeros(band.k, -2 * band.k * band.c, band.k);
}

SectionCoefficients DesignBandPass(float frequency, float bandwidth) {
    const Resonator band(frequency, bandwidth);
    return band.WithZeros(1 - band.k, 2 * (band.k - band.r) * band.c, band.r * band.r - band.k);
}

SectionCoefficients DesignBiquad(float frequency, float q, float sampleRate, float gain, BiquadType type) {
    const double w0 = AsFloat(kTwoPi * frequency / sampleRate);
    const double alpha = AsFloat(std::sin(w0) / (2.0 * q));
    const double c = AsFloat(std::cos(w0));
    const float fraction = frequency / sampleRate;

    const auto withZeros = [&](double a0, double a1, double a2) {
        return Section(a0, a1, a2, 2 * c, alpha - 1, 1 + alpha);
    };
    const auto lowPass = [&] { return withZeros((1 - c) / 2, 1 - c, (1 - c) / 2); };
    const auto highPass = [&] { return withZeros((1 + c) / 2, -(1 + c), (1 + c) / 2); };

    switch (type) {
        case BiquadType::Peaking:
            return Section(1 + alpha * gain, -2 * c, 1 - alpha * gain, 2 * c, alpha / gain - 1,
                           1 + alpha / gain);
        case BiquadType::LowShelf: return gain == 0 ? highPass() : Shelf(c, alpha, gain, 1);
        case BiquadType::HighShelf: return gain == 0 ? lowPass() : Shelf(c, alpha, gain, -1);
        case BiquadType::LowPass: return lowPass();
        case BiquadType::HighPass: return highPass();
        case BiquadType::BandPass: return withZeros(q * alpha, 0, -q * alpha);
        case BiquadType::Notch: return withZeros(1, -2 * c, 1);
        case BiquadType::ResonatorBandPass:
            return DesignBandPass(fraction, static_cast<float>(fraction / (kResonatorQScale * q)));
        case BiquadType::ResonatorBandReject:
            return DesignBandReject(fraction,
                                    static_cast<float>(fraction / (kResonatorQScale * q + kRejectQOffset)));
        case BiquadType::Unchanged: break;
    }
    return {};
}

SectionCoefficients DesignButterworthLowPass(float k, float damping) {
    const double square = double{k} * k;
    return Butterworth(k, damping, square, 2 * square);
}

SectionCoefficients DesignButterworthHighPass(float k, float damping) {
    return Butterworth(k, damping, 1, -2);
}

SectionCoefficients DesignButterworthPassThrough(float /*k*/, float /*damping*/) {
    return {};
}

float Prewarp(float frequency, float sampleRate) {
    return static_cast<float>(Prewarp(double{frequency}, double{sampleRate}));
}

double Prewarp(double frequency, double sampleRate) {
    return std::tan(std::numbers::pi * frequency / sampleRate);
}
