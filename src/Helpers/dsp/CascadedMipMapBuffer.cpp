#include "Helpers/dsp/CascadedMipMapBuffer.h"

#include <algorithm>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

void CCascadedMipMapBuffer::Create(int levelCount, int ringLength, float initial) {
    Free();
    if (ringLength > 0) {
        m_levels.assign(Limit(levelCount, 0, kMaxLevels), {std::vector<float>(ringLength, initial)});
        m_nRingLength = ringLength;
    }
}

void CCascadedMipMapBuffer::Fill(float value) {
    for (Level& level : m_levels) {
        std::ranges::fill(level.ring, value);
        level.writeIndex = 0;
    }
}

void CCascadedMipMapBuffer::Free() {
    *this = {};
}

void CCascadedMipMapBuffer::AddValue(float value) {
    for (Level& level : m_levels) {
        const int index = level.writeIndex;
        level.ring[index] = value;
        level.writeIndex = (index + 1) % m_nRingLength;
        if (index % 2 == 0) {
            break;  // the next level waits for the other half of the pair
        }
        value = (value + level.ring[index - 1]) / 2;
    }
    ++m_nValuesAdded;
}

CCascadedMipMapBuffer::LevelChoice CCascadedMipMapBuffer::GetLevelForSpan(int span) const {
    int level = 0;
    while (level < std::ssize(m_levels) && (span >> level) >= m_nRingLength) {
        ++level;
    }
    return {level, 1 << level};
}

float CCascadedMipMapBuffer::GetAverage(int from, int to, int level) const {
    if (m_levels.empty()) {
        return 0;
    }
    level = Limit(level, 0, static_cast<int>(m_levels.size()) - 1);
    const auto& [ring, writeIndex] = m_levels[level];
    const int older = Limit(from >> level, 0, m_nRingLength);
    const int newer = Limit(to >> level, 0, m_nRingLength);
    const int count = older - newer + (older < newer ? m_nRingLength : 0);

    float sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += ring[(writeIndex + m_nRingLength - older + i) % m_nRingLength];
    }
    return count > 0 ? sum / static_cast<float>(count) : 0;
}
