#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Helpers/displays/StereoFrame.h"

// What the two views of the vectorscope make of the signal. `decay` is the weight of the frames before.

inline constexpr int kScopeFrameSize = 2048;
using ScopeFrame = StereoFrame<kScopeFrameSize>;

/// How much of the signal comes from each direction.
struct PolarField {
    /// From opposed over left, mono and right to opposed again.
    static constexpr int kBins = 31;

    static int BinOf(float left, float right);
    void Add(const ScopeFrame& frame, float decay);

    std::array<float, kBins> levels{};  ///< the natural logarithm of a frame's summed magnitudes
    std::array<float, kBins> peaks{};   ///< the highest levels since someone set these back
    float balance = 0;                  ///< of the energy, from -1 (left) to 1
    float slowBalance = 0;
};

/// How often the signal passes through each cell of the left/right plane.
class LissajousField {
public:
    struct Cell {
        int16_t x = 0;  ///< of the left channel
        int16_t y = 0;

        friend constexpr bool operator==(const Cell&, const Cell&) = default;
    };

    /// Full scale lies `halfSize` cells from the centre.
    explicit LissajousField(int halfSize);

    void Add(const ScopeFrame& frame, float decay, float gain, bool withTrail);
    void Clear();

    int HalfSize() const { return m_nHalfSize; }
    int Dimension() const { return 2 * m_nHalfSize + 1; }
    /// In samples for each frame; 0 for a cell that has faded.
    float Density(Cell cell) const { return UnlessFaded(m_density[IndexOf(cell)]); }
    /// The cells that the latest frame passed through.
    std::span<const Cell> Trail() const { return std::span(m_trail).first(m_nTrailLength); }

private:
    static constexpr float kFadedDensity = 0.1f;

    static float UnlessFaded(float density) { return density > kFadedDensity ? density : 0; }
    int IndexOf(Cell cell) const { return cell.x * Dimension() + cell.y; }
    int16_t CellOf(float sample) const;

    int m_nHalfSize;
    std::vector<float> m_density;
    std::array<Cell, kScopeFrameSize> m_trail;
    int m_nTrailLength = 0;
};
