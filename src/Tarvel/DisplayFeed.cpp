#include "Tarvel/DisplayFeed.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kBalanceFrames = 1024;

float ToMeterScale(Stereo peaks) {
    return Limit(20 * std::log10(peaks.Larger()) / kMeterRangeDb + 1, 0.0f, 1.0f);
}

}  // namespace

DisplayFeed::DisplayFeed(VXEffect* effect)
    : m_leftAnalyser(kFftSize, &m_leftCallback, effect),
      m_rightAnalyser(kFftSize, &m_rightCallback, effect) {}

void DisplayFeed::Feed(DisplaySink* sink, const float* const* outputs, int frames, const Peaks& peaks) {
    m_balancePeaks = Max(m_balancePeaks, peaks.output);
    if (sink == nullptr || !sink->IsOpenForFeed()) {
        return;
    }
    const VXUI::ScopedLock hold(&sink->FeedLock());
    if (frames > 0) {
        Analyse(outputs[0], outputs[1], frames);
        m_nBalanceFrames += frames;
    }
    sink->UpdateLevelMeters(ToMeterScale(peaks.input), ToMeterScale(peaks.output));
    if (m_nBalanceFrames >= kBalanceFrames) {
        sink->AddBalanceSample(m_balancePeaks.left, m_balancePeaks.right);
        m_balancePeaks = {};
        m_nBalanceFrames = 0;
    }
}

void DisplayFeed::Analyse(const float* left, const float* right, int frames) {
    const int chunk = m_leftAnalyser.GetFrameLength();
    for (int done = 0; done < frames; done += chunk) {
        const int count = std::min(frames - done, chunk);
        m_leftAnalyser.ValuesIn(left + done, count);
        m_rightAnalyser.ValuesIn(right + done, count);
        if (m_leftAnalyser.IsFrameReady()) {
            m_leftAnalyser.CompleteProcessing();
            m_rightAnalyser.CompleteProcessing();
        }
    }
}
