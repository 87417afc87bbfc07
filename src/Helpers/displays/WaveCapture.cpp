#include "Helpers/displays/WaveCapture.h"

#include <algorithm>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/StereoFrame.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kTriggerLead = 5;

bool FallsThroughZero(float first, float second) {
    return first > 0 && second < 0;
}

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
    const float before = std::exchange(m_fLastLeft, left[count - 1]);
    int index = m_nResumeAt;
    if (m_nRecorded == 0) {
        const std::optional<int> trigger = m_bArmed ? FindTrigger(before, left, count, period) : std::nullopt;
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

std::optional<int> WaveCapture::FindTrigger(float before, const float* left, int count, int period) {
    const int64_t expected = period - m_nSinceCapture % period - kTriggerLead;
    // Blocks that keep step with the period could miss the expected place for ever.
    const bool overdue = m_nWaited >= period;
    m_nWaited += count;
    if (!overdue && (expected < 0 || expected >= count)) {
        return std::nullopt;
    }
    if (FallsThroughZero(before, left[0])) {
        return 0;
    }
    const float* end = left + count;
    const float* crossing = std::adjacent_find(left, end, FallsThroughZero);
    return crossing != end ? std::optional(static_cast<int>(crossing - left)) : std::nullopt;
}
