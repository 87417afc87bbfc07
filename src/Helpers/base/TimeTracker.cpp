#include "Helpers/base/TimeTracker.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kMicrosecondsPerTick = 1e6f / platform::kPerformanceCountsPerSecond;

// The average follows quickly at first, so that a new read-out is soon of use.
constexpr int kSettlingSamples = 100;
constexpr float kSettlingWeight = 0.8f;
constexpr float kSettledWeight = 0.99f;
constexpr float kPeakDecay = 0.999f;

}  // namespace

void CTimeTracker::Start() {
    m_nStart = platform::PerformanceCounter();
}

void CTimeTracker::Stop() {
    AddSample(static_cast<float>(static_cast<int32_t>(platform::PerformanceCounter() - m_nStart)));
}

void CTimeTracker::AddSample(float ticks) {
    const float keep = m_nSettlingSamples < kSettlingSamples ? kSettlingWeight : kSettledWeight;
    m_nSettlingSamples = std::min(m_nSettlingSamples + 1, kSettlingSamples);

    const float microseconds = ticks * kMicrosecondsPerTick;
    m_fAverage = keep * m_fAverage + (1.0f - keep) * microseconds;
    m_fPeak = std::max(m_fPeak * kPeakDecay, microseconds);
}
