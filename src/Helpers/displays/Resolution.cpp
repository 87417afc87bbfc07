#include "Helpers/displays/Resolution.h"

#include <cmath>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

/// The borders of the ear's critical bands.
constexpr std::array<float, 25> kBarkEdges = {100,  200,  300,  400,  510,   630,   770,  920,  1080,
                                              1270, 1480, 1720, 2000, 2320,  2700,  3150, 3700, 4400,
                                              5300, 6400, 7700, 9500, 12000, 15500, 20500};

// Even steps on a scale do not depend on its factor and offset, so both scales go without them.

/// z = 26.81 f / (1960 + f) - 0.53
struct BarkScale {
    static constexpr double kKnee = 1960;
    static double FromHertz(double hertz) { return hertz / (kKnee + hertz); }
    static double ToHertz(double pitch) { return kKnee * pitch / (1 - pitch); }
};

/// m = 2595 log10(1 + f / 700)
struct MelScale {
    static constexpr double kKnee = 700;
    static double FromHertz(double hertz) { return std::log1p(hertz / kKnee); }
    static double ToHertz(double pitch) { return kKnee * std::expm1(pitch); }
};

template <class Scale, size_t kCount>
std::array<float, kCount> EvenEdges(double firstHertz, double lastHertz) {
    std::array<float, kCount> edges{};
    for (size_t i = 0; i < kCount; ++i) {
        const double share = static_cast<double>(i) / (kCount - 1);
        const double pitch = std::lerp(Scale::FromHertz(firstHertz), Scale::FromHertz(lastHertz), share);
        edges[i] = static_cast<float>(Scale::ToHertz(pitch));
    }
    return edges;
}

}  // namespace

std::span<const float> BandEdges(ResolutionMode mode) {
    static const auto kBarkThirdEdges = EvenEdges<BarkScale, 77>(28.06, 19339.07);
    static const auto kMelEdges = EvenEdges<MelScale, 32>(51.72, 20101.32);
    static const auto kMelThirdEdges = EvenEdges<MelScale, 95>(31.86, 20101.32);
    switch (mode) {
        case ResolutionMode::Barks: return kBarkEdges;
        case ResolutionMode::BarkThirds: return kBarkThirdEdges;
        case ResolutionMode::Mels: return kMelEdges;
        case ResolutionMode::MelThirds: return kMelThirdEdges;
        default: return {};
    }
}
