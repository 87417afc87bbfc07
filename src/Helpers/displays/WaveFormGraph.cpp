#include "Helpers/displays/WaveFormGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kHarmonics = 4;
constexpr float kSmoothing = 0.9f;
constexpr float kMaxAmplitude = 1e15f;
constexpr float kKilohertz = 1000;

constexpr std::array kTraceColourEntries{20, 75};
constexpr float kTraceWidth = 2;  // both colours are dark
constexpr int kTextMargin = 4;
constexpr int kTextHeight = 12;

/// The bin whose first harmonics carry the most power, the lower ones counting more.
int FundamentalBin(std::span<const double> left, std::span<const double> right, int lastBin) {
    int best = 0;
    double bestScore = 0;
    for (int bin = 0; bin < lastBin; ++bin) {
        double score = 0;
        for (int harmonic = 1; harmonic <= kHarmonics; ++harmonic) {
            const int at = std::min(harmonic * bin, lastBin);
            score += (left[at] + right[at]) / (harmonic + 1);
        }
        if (score > bestScore) {
            best = bin;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

CWaveFormGraph::CWaveFormGraph(const CRect& viewSize, FlipEditor* editor,
                               VXUI::CControlListener* controlListener)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener),
      m_capture(viewSize.width()),
      m_handover(m_capture.Recorded()),
      m_shown(m_capture.Recorded()) {}

void CWaveFormGraph::StoreValues(const float* left, const float* right, int count) {
    if (m_capture.Feed(left, right, count)) {
        m_handover.Publish(m_capture.Recorded());
    }
}

void CWaveFormGraph::AttemptToDetectFreq() {
    const auto [left, right] = m_stores;
    if (left == nullptr || right == nullptr) {
        return;
    }
    const CFrequencyDataStore::ReadScope leftRead(left);
    const CFrequencyDataStore::ReadScope rightRead(right);
    if (const int swaps = right->GetSwapCount(); std::exchange(m_nSeenSwaps, swaps) == swaps) {
        return;
    }
    const int lastBin = std::min(left->GetLastBin(), right->GetLastBin());
    const int bin = FundamentalBin(left->GetMagnitudes(), right->GetMagnitudes(), lastBin);
    m_capture.Arm(bin > 0 ? 2 * (lastBin / bin) : 1);

    // Otherwise the stores would keep the loudest tone that they ever heard.
    left->SkipNextMerge();
    right->SkipNextMerge();
}

std::string CWaveFormGraph::FrequencyText() {
    VXEffect* effect = GetEffect();
    if (!HasPitch() || effect == nullptr) {
        return {};
    }
    const float hertz = effect->getSampleRate() / GetPeriod();
    std::array<char, 32> text;
    return std::string(hertz >= kKilohertz ? FormatText(text, "Frequency = %.1f kHz", hertz / kKilohertz)
                                           : FormatText(text, "Frequency = %.0f Hz", hertz));
}

void CWaveFormGraph::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoOwnerDraw(CRect::At({}, size.width(), size.height()), nullptr);
    DoDrawBackground(nullptr);
    DoOwnerDrawInner(nullptr);
}

void CWaveFormGraph::DoDrawBackground(VXUI::CDrawContext* context) {
    ClearBackground(context, 0, 0, 0);
    const int middle = size.height() / 2;
    VXUI::glFillRect({0, middle - 1, size.width(), middle + 1}, VXUI::kGreyCColor);
}

void CWaveFormGraph::DoOwnerDrawInner(VXUI::CDrawContext* /*context*/) {
    AttemptToDetectFreq();
    if (!HasPitch()) {
        return;
    }
    const int width = static_cast<int>(m_shown[0].size());
    const int count = std::min(width, GetPeriod() + 2);
    const float pixelsPerPoint = std::max(static_cast<float>(width) / GetPeriod(), 1.0f);
    const float peak = FollowRecording(count);
    const int middle = size.height() / 2;
    const float halfHeight = size.height() / 2.0f;
    const float amplitude =
        m_bAutoScale && peak > 0 ? std::min(halfHeight / peak, kMaxAmplitude) : halfHeight;

    const VXUI::ScopedAttributes saved(GL_LINE_BIT);
    glLineWidth(kTraceWidth);
    std::vector<CPoint> points(count);
    for (size_t channel = 0; channel < m_shown.size(); ++channel) {
        for (int i = 0; i < count; ++i) {
            points[i] = {Truncate(i * pixelsPerPoint), Truncate(m_shown[channel][i] * amplitude + middle)};
        }
        VXUI::glPolyline(points, CLookupColorUser::GetLookupEntry(kTraceColourEntries[channel]));
    }

    // The left channel begins by rising on the screen, which leaves the bottom left corner free.
    const CRect corner{kTextMargin, size.height() - kTextMargin - kTextHeight, width,
                       size.height() - kTextMargin};
    VXUI::glDrawViewText(this, corner, FrequencyText(), VXUI::kWhiteCColor, VXUI::CHoriTxtAlign::Left,
                         VXUI::EOGLFont::Small);
}

float CWaveFormGraph::FollowRecording(int count) {
    m_handover.Fetch();
    float peak = 0;
    for (size_t channel = 0; channel < m_shown.size(); ++channel) {
        for (int i = 0; i < count; ++i) {
            float& shown = m_shown[channel][i];
            shown = std::lerp(m_handover.Latest()[channel][i], shown, kSmoothing);
            peak = std::max(peak, std::abs(shown));
        }
    }
    return peak;
}
