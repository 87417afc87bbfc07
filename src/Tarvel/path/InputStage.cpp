#include "Tarvel/path/InputStage.h"

#include <bit>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kLargestSample = 1e10f;  // +200 dB

constexpr uint32_t kNoiseMultiplier = 1234567;
constexpr uint32_t kNoiseIncrement = 890123;
constexpr uint32_t kNoiseSignAndFraction = 0x807F0000;
constexpr uint32_t kNoiseExponent = 0x1E000000;  // about 1e-20

float Tamed(float sample) {
    if (std::abs(sample) <= kLargestSample) [[likely]] {
        return sample;
    }
    return std::isfinite(sample) ? std::copysign(kLargestSample, sample) : 0;
}

float NextNoise(uint32_t& word) {
    word = word * kNoiseMultiplier + kNoiseIncrement;
    return std::bit_cast<float>((word & kNoiseSignAndFraction) | kNoiseExponent);
}

}  // namespace

Stereo InputStage::Read(const float* left, const float* right, Run run) {
    Stereo peaks;
    for (Stereo& frame : run) {
        frame = {Tamed(*left++) + NextNoise(m_nLeftNoise), Tamed(*right++) + NextNoise(m_nRightNoise)};
        peaks = Max(peaks, Abs(frame));
    }
    return peaks;
}
