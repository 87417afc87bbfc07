#include "Tarvel/path/InputStage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/path/Lanes.h"

VX_SOURCE_STAMP();

namespace {

using Floats = Lanes;
using Words = LaneBits;
using Masks [[gnu::vector_size(sizeof(Lanes))]] = int32_t;

/// Frames read at once, each lane one frame of a channel.
constexpr int kWidth = static_cast<int>(kFramesALane);

constexpr float kLargestSample = 1e10f;  // +200 dB

constexpr uint32_t kNoiseMultiplier = 1234567;
constexpr uint32_t kNoiseIncrement = 890123;
constexpr uint32_t kNoiseSignAndFraction = 0x807F0000;
constexpr uint32_t kNoiseExponent = 0x1E000000;  // about 1e-20
constexpr uint32_t kSignBit = 0x80000000;

/// The generator's step taken `steps` times over: word -> multiplier × word + increment, wrapping.
struct Jump {
    uint32_t multiplier = 1;
    uint32_t increment = 0;
};

constexpr Jump JumpOf(int steps) {
    Jump jump;
    for (int step = 0; step < steps; ++step) {
        jump = {jump.multiplier * kNoiseMultiplier, jump.increment * kNoiseMultiplier + kNoiseIncrement};
    }
    return jump;
}

constexpr Jump kOneStep = JumpOf(1);
constexpr Jump kWidthSteps = JumpOf(kWidth);

float Tamed(float sample) {
    if (std::abs(sample) <= kLargestSample) [[likely]] {
        return sample;
    }
    return std::isfinite(sample) ? std::copysign(kLargestSample, sample) : 0;
}

/// The same for each lane, without a branch.
Floats Tamed(Floats samples) {
    const Words bits = std::bit_cast<Words>(samples);
    const Floats size = Magnitude(samples);
    const Masks inRange = size <= kLargestSample;
    const Masks finite = size < std::numeric_limits<float>::infinity();
    const Words limited =
        ((bits & kSignBit) | std::bit_cast<uint32_t>(kLargestSample)) & std::bit_cast<Words>(finite);
    return std::bit_cast<Floats>((bits & std::bit_cast<Words>(inRange)) |
                                 (limited & ~std::bit_cast<Words>(inRange)));
}

float Noise(uint32_t word) {
    return std::bit_cast<float>((word & kNoiseSignAndFraction) | kNoiseExponent);
}

Floats Noise(Words words) {
    return std::bit_cast<Floats>((words & kNoiseSignAndFraction) | kNoiseExponent);
}

uint32_t Next(uint32_t word) {
    return word * kOneStep.multiplier + kOneStep.increment;
}

/// Each lane `kWidth` words on.
Words NextWidth(Words words) {
    return words * kWidthSteps.multiplier + kWidthSteps.increment;
}

/// The words of the next `kWidth` frames.
Words NextWords(uint32_t word) {
    Words words;
    for (int lane = 0; lane < kWidth; ++lane) {
        words[lane] = word = Next(word);
    }
    return words;
}

Floats Larger(Floats a, Floats b) {
    return a > b ? a : b;
}

}  // namespace

// Four frames at a time: the generator jumps four steps in each lane, which gives the same words.
Stereo InputStage::Read(const float* left, const float* right, Run run) {
    const std::size_t frames = run.size();
    std::size_t frame = 0;
    Floats leftPeak{};
    Floats rightPeak{};
    if (frames >= kWidth) {
        Words leftWords = NextWords(m_nLeftNoise);
        Words rightWords = NextWords(m_nRightNoise);
        for (; frame + kWidth <= frames; frame += kWidth) {
            const Floats l = Tamed(LoadLanes(left + frame)) + Noise(leftWords);
            const Floats r = Tamed(LoadLanes(right + frame)) + Noise(rightWords);
            leftPeak = Larger(leftPeak, Magnitude(l));
            rightPeak = Larger(rightPeak, Magnitude(r));
            StoreLanes(__builtin_shufflevector(l, r, 0, 4, 1, 5), &run[frame].left);
            StoreLanes(__builtin_shufflevector(l, r, 2, 6, 3, 7), &run[frame + 2].left);
            m_nLeftNoise = leftWords[kWidth - 1];
            m_nRightNoise = rightWords[kWidth - 1];
            leftWords = NextWidth(leftWords);
            rightWords = NextWidth(rightWords);
        }
    }
    Stereo peaks{std::max({leftPeak[0], leftPeak[1], leftPeak[2], leftPeak[3]}),
                 std::max({rightPeak[0], rightPeak[1], rightPeak[2], rightPeak[3]})};
    for (; frame < frames; ++frame) {
        m_nLeftNoise = Next(m_nLeftNoise);
        m_nRightNoise = Next(m_nRightNoise);
        run[frame] = {Tamed(left[frame]) + Noise(m_nLeftNoise), Tamed(right[frame]) + Noise(m_nRightNoise)};
        peaks = Max(peaks, Abs(run[frame]));
    }
    return peaks;
}
