#include "Tarvel/AutoLevel.h"

#include <limits>
#include <utility>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

void AutoLevel::Start() {
    const uint32_t now = platform::TickCount();
    uint32_t idle = 0;
    // Tick 0 means idle, so the tick before it stands in.
    m_nStartTick.compare_exchange_strong(idle, now != 0 ? now : std::numeric_limits<uint32_t>::max());
}

std::optional<Peaks> AutoLevel::Measure(const Peaks& peaks) {
    const uint32_t start = m_nStartTick;
    if (start == 0) {
        return std::nullopt;
    }
    m_peaks.Include(peaks);
    if (platform::TickCount() - start < kDurationMs) {
        return std::nullopt;
    }
    m_nStartTick = 0;
    return std::exchange(m_peaks, {});
}

std::optional<float> AutoLevel::Amount(float inputPeak, float outputPeak) {
    constexpr float kSilence = 1e-5f;
    if (inputPeak > kSilence && outputPeak > kSilence) {
        return Limit(inputPeak / outputPeak / kLargestTrim, 0.0f, 1.0f);
    }
    return std::nullopt;
}
