#pragma once

#include <algorithm>
#include <array>
#include <cmath>

/// A display smooths what it is fed, so it would never get over one sample that is not a number.
inline float FiniteOrZero(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

/// Gathers blocks of any length into frames of `kSize` samples.
template <int kSize>
class StereoFrame {
public:
    /// True when the block completes the frame, which lasts until the next call. The block's rest is dropped.
    bool Append(const float* leftBlock, const float* rightBlock, int count) {
        const int taken = std::clamp(count, 0, kSize - m_nFill);
        std::transform(leftBlock, leftBlock + taken, left.begin() + m_nFill, FiniteOrZero);
        std::transform(rightBlock, rightBlock + taken, right.begin() + m_nFill, FiniteOrZero);
        const bool complete = m_nFill + taken == kSize;
        m_nFill = complete ? 0 : m_nFill + taken;
        return complete;
    }
    void Restart() { m_nFill = 0; }

    std::array<float, kSize> left{};
    std::array<float, kSize> right{};

private:
    int m_nFill = 0;
};
