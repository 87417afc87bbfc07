#pragma once

#include <array>

/// Where the corner of an `FftHighPass` really lands, over a grid of design frequencies and slopes. The table
/// is measured on the filter itself: at 44.1 kHz, with no floor and one pass of a kernel half as long as the
/// transform, the corner is the last bin before the response reaches `kHighPassCornerGain`.
class HighPassCalibration {
public:
    static constexpr auto kSlopes =
        std::to_array<float>({0,     0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.08f, 0.1f, 0.12f, 0.14f,
                              0.16f, 0.18f, 0.2f,  0.22f, 0.24f, 0.26f, 0.28f, 0.3f,  0.5f, 0.7f,  1});
    static constexpr auto kDesignFrequencies =
        std::to_array<float>({0,   20,  30,  40,  50,  60,  70,  80,  90,  100,  103,  106,  110,  113,
                              116, 120, 140, 160, 180, 200, 300, 400, 500, 1000, 2000, 5000, 22050});

    /// Null unless the size is 2048 or 4096. The first call for a size measures it, so keep that one off the
    /// audio thread.
    static const HighPassCalibration* ForSize(int fftSize);

    /// In Hz, for one of `kDesignFrequencies` and one of `kSlopes`.
    float MeasuredCorner(int row, int column) const { return m_columns.at(column).at(row); }

    /// Reads the table backward. Beyond its edges, the edges hold.
    float DesignFrequencyFor(float corner, float slope) const;

private:
    explicit HighPassCalibration(int fftSize);

    std::array<std::array<float, kDesignFrequencies.size()>, kSlopes.size()> m_columns{};
};
