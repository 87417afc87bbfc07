#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <span>

/// What broken sources and careless hosts give a plug-in to play.
enum class Feed { Silence, Noise, FullScale, Denormals, NaNs, Infinities, Largest, Mixed };

inline constexpr std::array kFeeds = {Feed::Silence, Feed::Noise,      Feed::FullScale, Feed::Denormals,
                                      Feed::NaNs,    Feed::Infinities, Feed::Largest,   Feed::Mixed};

/// One sample of `feed`. Noise stays below full scale; the others are what their names say, of either sign.
inline float SampleOf(Feed feed, std::mt19937& random) {
    constexpr float kDenormal = std::numeric_limits<float>::denorm_min() * 1000;
    const float sign = random() % 2 == 0 ? 1.0f : -1.0f;
    switch (feed) {
        case Feed::Silence: return 0;
        case Feed::Noise: return std::uniform_real_distribution(-0.9f, 0.9f)(random);
        case Feed::FullScale: return sign;
        case Feed::Denormals: return sign * kDenormal * static_cast<float>(random() % 1000);
        case Feed::NaNs:
            return random() % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                     : std::numeric_limits<float>::signaling_NaN();
        case Feed::Infinities: return sign * std::numeric_limits<float>::infinity();
        case Feed::Largest: return sign * std::numeric_limits<float>::max();
        case Feed::Mixed: break;
    }
    return SampleOf(kFeeds[random() % (kFeeds.size() - 1)], random);
}

inline void FillWith(std::span<float> samples, Feed feed, std::mt19937& random) {
    for (float& sample : samples) {
        sample = SampleOf(feed, random);
    }
}

inline bool AllFinite(std::span<const float> samples) {
    for (const float sample : samples) {
        if (!std::isfinite(sample)) {
            return false;
        }
    }
    return true;
}
