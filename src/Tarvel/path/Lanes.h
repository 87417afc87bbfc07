#pragma once

#include <bit>
#include <cstddef>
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

/// Frames that a vector holds of one channel.
inline constexpr std::size_t kFramesALane = 4;

/// The left channel of four stereo frames, from the two vectors that hold them in order.
inline Lanes Lefts(Lanes first, Lanes second) {
    return __builtin_shufflevector(first, second, 0, 2, 4, 6);
}

inline Lanes Rights(Lanes first, Lanes second) {
    return __builtin_shufflevector(first, second, 1, 3, 5, 7);
}

inline void StoreLanes(Lanes lanes, float* samples) {
    std::memcpy(samples, &lanes, sizeof(lanes));
}

/// Each lane without its sign, as std::abs gives it.
inline Lanes Magnitude(Lanes lanes) {
    constexpr uint32_t kAllButTheSign = 0x7FFFFFFF;
    return std::bit_cast<Lanes>(std::bit_cast<LaneBits>(lanes) & kAllButTheSign);
}
