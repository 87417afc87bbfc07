#include "host/DemoLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>
#include <utility>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kStepsPerBar = 16;
constexpr double kStepSeconds = 0.125;  // sixteenths at 120 beats a minute
constexpr double kSwing = 0.14;         // every second step is late by this much of a step
constexpr float kPeak = 0.5f;           // leaves room for what the widening adds

// The score. Pitches are MIDI notes; a pattern has a sign for each step: a digit, or a dot for a rest.

struct Bar {
    int bass;
    std::array<int, 4> chord;
    std::string_view tune;  ///< digits are places in kScale
};

constexpr std::array kBars = std::to_array<Bar>({
    {33, {60, 64, 67, 71}, "3..4..5...4.3..."},  // A minor 9
    {29, {57, 60, 64, 67}, "..3.2.1...0.1..."},  // F major 9
    {36, {59, 62, 64, 67}, "3..4..6...5.4..."},  // C major 9
    {31, {59, 62, 64, 69}, "..2.3.2...1.2..."},  // G 6/9
});
constexpr std::array kScale = {69, 72, 74, 76, 79, 81, 84};  // A minor pentatonic

// In these a digit is a loudness.
constexpr std::string_view kKickPattern = "9.....6.8.5.....";
constexpr std::string_view kSnarePattern = "....9.......9..2";
constexpr std::string_view kHatPattern = "6293629362936295";
constexpr std::string_view kKeysPattern = "9..6......8.....";
constexpr std::string_view kBassPattern = "9..6..8.8.7...6.";

constexpr auto kFrames = static_cast<size_t>(kBars.size() * kStepsPerBar * kStepSeconds * kRate);

// The instruments, each a function of the seconds since its note began.

double Sine(double cycles) {
    return std::sin(2 * std::numbers::pi * cycles);
}

double Decay(double t, double seconds) {
    return std::exp(-t / seconds);
}

double Hertz(int note) {
    return 440 * std::exp2((note - 69) / 12.0);
}

/// White noise, the same at every run.
class Noise {
public:
    double operator()() { return 2.0 * static_cast<double>(m_random()) / std::minstd_rand::max() - 1; }

private:
    std::minstd_rand m_random;
};

auto Kick() {
    return [](double t) { return Sine(50 * t + 2.4 * (1 - Decay(t, 0.025))) * Decay(t, 0.1); };
}

auto Snare(Noise& noise) {
    return [&noise, dull = 0.0](double t) mutable {
        dull += 0.55 * (noise() - dull);
        return dull * Decay(t, 0.06) + 0.5 * Sine(190 * t) * Decay(t, 0.035);
    };
}

auto Hat(Noise& noise) {
    return [&noise, previous = 0.0](double t) mutable {
        const double next = noise();
        return (next - std::exchange(previous, next)) * Decay(t, 0.022);
    };
}

auto Bass(int note) {
    return [f = Hertz(note)](double t) {
        return (Sine(f * t) + 0.5 * Sine(2 * f * t) + 0.3 * Sine(3 * f * t) * Decay(t, 0.12)) * Decay(t, 0.4);
    };
}

/// An electric piano: one sine bends the phase of another, less and less as the note rings.
auto Keys(int note) {
    return [f = Hertz(note)](double t) {
        return Sine(f * t + 0.26 * Decay(t, 0.35) * Sine(f * t)) * Decay(t, 0.55);
    };
}

/// Two bright voices, slightly out of tune with each other, that swell in.
auto Pad(int note) {
    return [f = Hertz(note)](double t) {
        const auto voice = [](double cycles) { return Sine(cycles + 0.3 * Sine(cycles)); };
        return (voice(0.998 * f * t) + voice(1.002 * f * t)) * (1 - Decay(t, 0.4));
    };
}

auto Bell(int note) {
    return [f = Hertz(note)](double t) {
        return Sine(f * t + 0.2 * Decay(t, 0.08) * Sine(3 * f * t)) * Decay(t, 0.22);
    };
}

struct Note {
    int step;
    double seconds;
    double gain;
    double pan = 0;  ///< -1 is left, 1 right
};

/// Adds one note. What rings past the end of the loop goes to its start.
template <class Instrument>
void Add(std::vector<float>& mix, const Note& note, Instrument instrument) {
    constexpr double kAttackSeconds = 0.002;
    constexpr double kReleaseShare = 0.2;
    const auto start = static_cast<size_t>((note.step + note.step % 2 * kSwing) * kStepSeconds * kRate);
    const auto length = static_cast<size_t>(note.seconds * kRate);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double edges = std::min({1.0, t / kAttackSeconds, (1 - t / note.seconds) / kReleaseShare});
        const double sample = note.gain * edges * instrument(t);
        float* frame = &mix[(start + i) % kFrames * kChannels];
        frame[0] += static_cast<float>(sample * (1 - note.pan));
        frame[1] += static_cast<float>(sample * (1 + note.pan));
    }
}

/// Calls `play(step, digit)` for each digit of a pattern that begins at step `first`.
template <class Play>
void ForEachDigit(std::string_view pattern, int first, Play play) {
    for (int step = 0; step < kStepsPerBar; ++step) {
        if (pattern[step] != '.') {
            play(first + step, pattern[step] - '0');
        }
    }
}

void AddDrums(std::vector<float>& mix, int first, Noise& noise) {
    ForEachDigit(kKickPattern, first, [&](int step, int loud) {
        Add(mix, {step, 0.4, 0.07 * loud}, Kick());
    });
    ForEachDigit(kSnarePattern, first, [&](int step, int loud) {
        Add(mix, {step, 0.3, 0.05 * loud, -0.03}, Snare(noise));
    });
    ForEachDigit(kHatPattern, first, [&](int step, int loud) {
        Add(mix, {step, 0.12, 0.01 * loud, 0.1}, Hat(noise));
    });
}

void AddHarmony(std::vector<float>& mix, int first, const Bar& bar) {
    ForEachDigit(kBassPattern, first, [&](int step, int loud) {
        Add(mix, {step, 0.24, 0.033 * loud}, Bass(bar.bass));
    });
    for (const int note : bar.chord) {
        Add(mix, {first, 2.3, 0.022, 0.06}, Pad(note));
        ForEachDigit(kKeysPattern, first, [&](int step, int loud) {
            Add(mix, {step, 0.9, 0.011 * loud, -0.08}, Keys(note));
        });
    }
}

void AddTune(std::vector<float>& mix, int first, const Bar& bar) {
    constexpr int kEchoSteps = 3;
    ForEachDigit(bar.tune, first, [&](int step, int place) {
        Add(mix, {step, 0.8, 0.17, 0.04}, Bell(kScale[place]));
        Add(mix, {step + kEchoSteps, 0.8, 0.045, -0.1}, Bell(kScale[place]));
    });
}

}  // namespace

DemoLoop::DemoLoop() : m_samples(kFrames * kChannels) {
    Noise noise;
    int first = 0;
    for (const Bar& bar : kBars) {
        AddDrums(m_samples, first, noise);
        AddHarmony(m_samples, first, bar);
        AddTune(m_samples, first, bar);
        first += kStepsPerBar;
    }
    const auto [lowest, highest] = std::ranges::minmax(m_samples);
    const float gain = kPeak / std::max(-lowest, highest);
    for (float& sample : m_samples) {
        sample *= gain;
    }
}

AudioFormat DemoLoop::Format() const {
    return {kRate, kChannels};
}

std::optional<int64_t> DemoLoop::Length() const {
    return kFrames;
}

std::span<float> DemoLoop::Read(std::span<float> buffer) {
    const size_t count = std::min(buffer.size(), m_samples.size() - m_nNext);
    std::copy_n(m_samples.data() + m_nNext, count, buffer.data());
    m_nNext += count;
    return buffer.first(count);
}
