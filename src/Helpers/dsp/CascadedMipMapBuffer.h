#pragma once

#include <cstdint>
#include <vector>

/// The recent past of a signal at successively halved rates, so that the mean over a long span is as cheap as
/// over a short one. Level i holds the means of blocks of 2^i values.
class CCascadedMipMapBuffer {
public:
    static constexpr int kMaxLevels = 30;

    struct LevelChoice {
        int level;
        int factor;  ///< values in each of its entries
    };

    /// Every level holds `ringLength` entries, an even number.
    void Create(int levelCount, int ringLength, float initial);
    void Fill(float value);
    void Free();

    void AddValue(float value);

    /// Since `Create`. Wraps.
    uint32_t GetValuesAdded() const { return m_nValuesAdded; }

    /// The finest level that reaches back further than `span` values; one past the last when none does.
    LevelChoice GetLevelForSpan(int span) const;

    /// The mean from `from` values ago up to `to` values ago, in whole entries of the level; 0 when that is
    /// none. The nearest level stands in for one that does not exist, and the span ends where the level does.
    float GetAverage(int from, int to, int level) const;

private:
    struct Level {
        std::vector<float> ring;
        int writeIndex = 0;
    };

    std::vector<Level> m_levels;
    int m_nRingLength = 0;
    uint32_t m_nValuesAdded = 0;
};
