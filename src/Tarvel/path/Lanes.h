#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

/// Four floats that the processor works on at once.
using Lanes [[gnu::vector_size(4 * sizeof(float))]] = float;
/// Their bits.
using LaneBits [[gnu::vector_size(sizeof(Lanes))]] = uint32_t;

/// Four floats from anywhere in memory.
inline Lanes LoadLanes(const float* samples) {
    Lanes loaded;
    std::memcpy(&loaded, samples, sizeof(loaded));
    return loaded;
}

inline void StoreLanes(Lanes lanes, float* samples) {
    std::memcpy(samples, &lanes, sizeof(lanes));
}

/// Each lane without its sign, as std::abs gives it.
inline Lanes Magnitude(Lanes lanes) {
    constexpr uint32_t kAllButTheSign = 0x7FFFFFFF;
    return std::bit_cast<Lanes>(std::bit_cast<LaneBits>(lanes) & kAllButTheSign);
}
