#pragma once

#include <array>
#include <cstddef>
#include <span>

/// How a frequency graph divides its axis: not at all, or into bands.
enum class ResolutionMode {
    Full,
    Octaves,
    OctaveThirds,
    OctaveSixths,
    Chromatic,
    Barks,
    BarkThirds,
    Mels,
    MelThirds,
};

inline constexpr float kNoBands = 0;
inline constexpr float kBandsFromEdges = -1;
inline constexpr float kSemitoneRatio = 1.0594631433486938f;

struct Resolution {
    const char* name;
    const char* shortName;
    float bandRatio;  ///< of a band's upper edge to its lower, or `kNoBands`, or `kBandsFromEdges`
    float reference;  ///< in hertz; with a ratio, the centre of one band
};

inline constexpr std::array<Resolution, 9> kResolutions = {{
    {"Full", "Full", kNoBands, 1000},
    {"Octaves", "Oct", 2.0f, 440},
    {"Octave Thirds", "1/3", 1.2599210739135742f, 440},
    {"Octave Sixths", "1/6", 1.1224620342254639f, 440},
    {"Chromatic", "Chrom", kSemitoneRatio, 440},
    {"Barks", "B", kBandsFromEdges, 1000},
    {"Bark Thirds", "B/3", kBandsFromEdges, 1000},
    {"Mels", "M", kBandsFromEdges, 1000},
    {"Mel Thirds", "M/3", kBandsFromEdges, 1000},
}};

/// Anything that is no mode counts as `Full`.
constexpr const Resolution& ResolutionOf(ResolutionMode mode) {
    const auto index = static_cast<size_t>(mode);
    return kResolutions[index < kResolutions.size() ? index : 0];
}

/// The rising edges of the Bark and Mel modes in hertz; empty for the others. One more band lies above the
/// last edge.
std::span<const float> BandEdges(ResolutionMode mode);
