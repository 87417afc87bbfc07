#include "Tarvel/path/InputStage.h"

#include <bit>
#include <cstring>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

using Floats [[gnu::vector_size(4 * sizeof(float))]] = float;
using Words [[gnu::vector_size(4 * sizeof(float))]] = uint32_t;
using Masks [[gnu::vector_size(4 * sizeof(float))]] = int32_t;

/// Frames read at once, each lane one frame of a channel.
constexpr int kWidth = 4;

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

constexpr Jump kOneJump = JumpOf(1);
constexpr Jump kWidthJump = JumpOf(kWidth);

float Tamed(float sample) {
    if (std::abs(sample) <= kLargestSample) [[likely]] {
        return sample;
    }
    return std::isfinite(sample) ? std::copysign(kLargestSample, sample) : 0;
}

/// The same for each lane, without a branch.
Floats Tamed(Floats samples) {
    const Words bits = std::bit_cast<Words>(samples);
    const Floats size = std::bit_cast<Floats>(bits & ~kSignBit);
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

uint32_t Next(uint32_t word, Jump jump = kOneJump) {
    return word * jump.multiplier + jump.increment;
}

/// The words of the next `kWidth` frames.
Words NextWords(uint32_t word) {
    Words words;
    for (int lane = 0; lane < kWidth; ++lane) {
        words[lane] = word = Next(word);
    }
    return words;
}

Floats Load(const float* samples) {
    Floats loaded;
    std::memcpy(&loaded, samples, sizeof(loaded));
    return loaded;
}

Floats Larger(Floats a, Floats b) {
    return a > b ? a : b;
}

Floats Size(Floats samples) {
    return std::bit_cast<Floats>(std::bit_cast<Words>(samples) & ~kSignBit);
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
            const Floats l = Tamed(Load(left + frame)) + Noise(leftWords);
            const Floats r = Tamed(Load(right + frame)) + Noise(rightWords);
            leftPeak = Larger(leftPeak, Size(l));
            rightPeak = Larger(rightPeak, Size(r));
            const Floats firstTwo = __builtin_shufflevector(l, r, 0, 4, 1, 5);
            const Floats lastTwo = __builtin_shufflevector(l, r, 2, 6, 3, 7);
            std::memcpy(&run[frame].left, &firstTwo, sizeof(firstTwo));
            std::memcpy(&run[frame + 2].left, &lastTwo, sizeof(lastTwo));
            m_nLeftNoise = leftWords[kWidth - 1];
            m_nRightNoise = rightWords[kWidth - 1];
            leftWords = leftWords * kWidthJump.multiplier + kWidthJump.increment;
            rightWords = rightWords * kWidthJump.multiplier + kWidthJump.increment;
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
