#pragma once

#include <array>
#include <cstdint>
#include <span>

/// Peak meters as the host reads them: each falls back between peaks.
class HostMeters {
public:
    static constexpr int kChannels = 48;

    /// Gives each channel's level (full scale is 2^31, and -1 stands for more) and starts a new period.
    /// True when a channel clipped.
    bool Read(int channels, std::span<int32_t> levels, std::span<bool> clips);

    std::array<float, kChannels> newPeaks{};  ///< since the last `Read`

private:
    std::array<float, kChannels> m_heldPeaks{};
};
