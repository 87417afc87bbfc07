#pragma once

#include <array>
#include <cstdint>

enum class EDitherType { Off, Rectangular, Triangular, Gaussian };

inline constexpr std::array kDitherNames = {"Off", "Rectangular", "Triangular", "Gaussian"};

/// The generator behind the dither: evenly spread from -1 to a little over 1.
struct DitherNoise {
    float Draw();

    uint32_t seed = 1;
};

/// Rounds to float after adding noise of at most 2^-24, drawn from one generator for the whole process.
void my_typed_memcpy_with_dither(float* dst, const double* src, int count, EDitherType type);

/// A plain copy: nothing is rounded, so nothing is dithered.
void my_typed_memcpy_with_dither(float* dst, const float* src, int count, EDitherType type);
