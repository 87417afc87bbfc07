#include "Helpers/displays/WaveCapture.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/StereoFrame.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kTriggerLead = 5;

}  // namespace

WaveCapture::WaveCapture(int points) {
    m_traces.fill(std::vector<float>(std::max(points, 1)));
}

void WaveCapture::Arm(int period) {
    m_nPeriod = period;
    m_bArmed = true;
}

bool WaveCapture::Feed(const float* left, const float* right, int count) {
    const int period = m_nPeriod;
    if (period <= 0 || count <= 0) {
        return false;
    }
    const int points = static_cast<int>(m_traces[0].size());
    int index = m_nResumeAt;
    if (m_nRecorded == 0) {
        const std::optional<int> trigger = m_bArmed ? FindTrigger(left, count, period) : std::nullopt;
        if (!trigger) {
            m_nSinceCapture += count;
            return false;
        }
        index = *trigger;
        m_nStep = std::max(period / points, 1);
    }

    for (; index < count; index += m_nStep) {
        m_traces[0][m_nRecorded] = FiniteOrZero(left[index]);
        m_traces[1][m_nRecorded] = FiniteOrZero(right[index]);
        if (++m_nRecorded == points) {
            m_nRecorded = 0;
            m_nSinceCapture = count - index;
            m_nWaited = 0;
            m_bArmed = false;
            return true;
        }
    }
    m_nResumeAt = index - count;
    return false;
}

std::optional<int> WaveCapture::FindTrigger(const float* left, int count, int period) {
    const int64_t expected = period - m_nSinceCapture % period - kTriggerLead;
    // Blocks that keep step with the period could miss the expected place for ever.
    const bool overdue = m_nWaited >= period;
    m_nWaited += count;
    if (!overdue && (expected < 0 || expected >= count)) {
        return std::nullopt;
    }
    const float* end = left + count;
    const float* crossing = std::adjacent_find(left, end, [](float a, float b) { return a > 0 && b < 0; });
    return crossing != end ? std::optional(static_cast<int>(crossing - left)) : std::nullopt;
}
