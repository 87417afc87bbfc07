#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

/// Test signals, the same on every machine, and their levels.
namespace signals {

/// `phase` is in radians.
inline std::vector<float> Sine(int frames, double frequency, double sampleRate, double amplitude = 1,
                               double phase = 0) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const double angle = 2 * std::numbers::pi * frequency * i / sampleRate + phase;
        samples[i] = static_cast<float>(amplitude * std::sin(angle));
    }
    return samples;
}

inline double Rms(std::span<const float> samples) {
    double sum = 0;
    for (const double sample : samples) {
        sum += sample * sample;
    }
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

inline double Db(double amplitudeRatio) {
    return 20 * std::log10(amplitudeRatio);
}

/// The largest difference between two signals: infinite if their lengths differ or either holds a NaN.
inline double MaxDifference(std::span<const float> a, std::span<const float> b) {
    double largest = a.size() == b.size() ? 0 : INFINITY;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const double difference = std::abs(double{a[i]} - b[i]);
        largest = std::isnan(difference) ? INFINITY : std::max(largest, difference);
    }
    return largest;
}

/// Evenly spread between -`amplitude` and `amplitude`.
inline std::vector<float> WhiteNoise(int frames, uint32_t seed = 1, double amplitude = 0.5) {
    std::mt19937 random(seed);
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        sample = static_cast<float>(amplitude * (static_cast<double>(random()) * 0x1p-31 - 1));
    }
    return samples;
}

/// Falls by 3 dB an octave from about 1/2000 of the sample rate up, and is flat below that.
inline std::vector<float> PinkNoise(int frames, uint32_t seed = 1, double rms = 0.1) {
    // A pole every two octaves, with a zero an octave above each.
    constexpr std::array kPoles = {0.0004, 0.0016, 0.0064, 0.0256, 0.1024};
    std::vector<float> samples = WhiteNoise(frames, seed);
    for (const double frequency : kPoles) {
        const double pole = std::exp(-2 * std::numbers::pi * frequency);
        double state = 0;
        for (float& sample : samples) {
            const double previous = state;
            state = sample + pole * previous;
            sample = static_cast<float>(state - pole * pole * previous);
        }
    }
    const double gain = rms / Rms(samples);
    for (float& sample : samples) {
        sample = static_cast<float>(gain * sample);
    }
    return samples;
}

}  // namespace signals
