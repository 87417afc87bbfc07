#pragma once

#include <span>

/// Curves that weight a power spectrum: four of equal loudness, and tilts of 1 to 6 dB an octave about 1 kHz.
enum class WeightingType { None, A, B, C, D, Tilt1Db, Tilt2Db, Tilt3Db, Tilt4Db, Tilt5Db, Tilt6Db };

/// Fills in the factor for each bin. Bin 0, where every curve is 0, gets the factor of bin 1.
void ComputeWeightingCurve(std::span<float> curve, WeightingType type, float hertzPerBin);
