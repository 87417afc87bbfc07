#pragma once

#include <cstdint>

#include "Tarvel/path/Stereo.h"

/// Makes the host's samples safe for recursive filters. NaN and infinity become 0, absurd levels are limited
/// so that no filter overflows, and noise at -400 dB keeps silence from decaying into slow denormal numbers.
class InputStage {
public:
    /// Fills `run` and answers its peaks.
    Stereo Read(const float* left, const float* right, Run run);

private:
    uint32_t m_nLeftNoise = 598;
    uint32_t m_nRightNoise = 600;
};
