#include "Helpers/dsp/Dither.h"

#include <atomic>
#include <cstddef>

#include "Helpers/base/Memory.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kMultiplier = 1103515245;
constexpr uint32_t kIncrement = 12345;
constexpr int kDiscardedBits = 16;
constexpr uint32_t kDrawMask = 0x7FFF;
constexpr double kDrawCentre = 16383;

constexpr double kAmplitude = 0x1p-24;

/// The mean of more draws is nearer to a bell curve.
constexpr std::array<int, kDitherNames.size()> kDrawsPerSample = {0, 1, 2, 4};

/// Written by every thread that dithers. Two at once may draw the same noise, which does no harm.
std::atomic<uint32_t> g_nSeed = DitherNoise().seed;

}  // namespace

float DitherNoise::Draw() {
    seed = seed * kMultiplier + kIncrement;
    return static_cast<float>(((seed >> kDiscardedBits) & kDrawMask) / kDrawCentre - 1);
}

void my_typed_memcpy_with_dither(float* dst, const double* src, int count, EDitherType type) {
    const auto row = static_cast<std::size_t>(type);
    const int draws = row < kDrawsPerSample.size() ? kDrawsPerSample[row] : 0;
    if (draws == 0) {
        my_typed_memcpy(dst, src, count);
        return;
    }
    const double scale = kAmplitude / draws;
    DitherNoise noise{g_nSeed.load(std::memory_order_relaxed)};
    for (int i = 0; i < count; ++i) {
        double sum = 0;
        for (int draw = 0; draw < draws; ++draw) {
            sum += noise.Draw();
        }
        dst[i] = static_cast<float>(src[i] + sum * scale);
    }
    g_nSeed.store(noise.seed, std::memory_order_relaxed);
}

void my_typed_memcpy_with_dither(float* dst, const float* src, int count, EDitherType /*type*/) {
    my_typed_memcpy(dst, src, count);
}
