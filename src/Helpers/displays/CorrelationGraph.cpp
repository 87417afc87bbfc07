#include "Helpers/displays/CorrelationGraph.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/ViewCanvas.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace {

constexpr size_t kWindowSize = 8;
constexpr float kHistogramDecay = 0.9f;
constexpr float kEmptyBin = 0.0001f;
constexpr float kDisplayDecay = 0.8f;

constexpr int kStripHeight = 10;
constexpr int kHistoryTop = 15;

// A bin is at its brightest with this many windows, divided by the number of bins.
constexpr float kStripFullCount = 300;
constexpr float kHistoryFullCount = 600;
constexpr float kHistoryBrightness = 0.5f;

int OddWidth(const CRect& rect) {
    return std::max(rect.width() - 1 + rect.width() % 2, 1);
}

double Mean(std::span<const float> samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

double Covariance(std::span<const float> a, double meanA, std::span<const float> b, double meanB) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - meanA) * (b[i] - meanB);
    }
    return sum / static_cast<double>(a.size());
}

float Correlate(std::span<const float> a, std::span<const float> b) {
    return Limit(CCorrelationGraph::GetCorrelation(a, b, CCorrelationGraph::GetCorrelationInfo(a, b)), -1.0f,
                 1.0f);
}

}  // namespace

CCorrelationGraph::CCorrelationGraph(const CRect& viewSize, FlipEditor* editor,
                                     VXUI::CControlListener* controlListener)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener),
      m_nBins(OddWidth(viewSize)),
      m_analysis{std::vector<float>(m_nBins)},
      m_handover(m_analysis),
      m_shown(m_analysis),
      m_history(m_nBins, viewSize.height() - kHistoryTop) {}

CCorrelationGraph::CorrelationInfo CCorrelationGraph::GetCorrelationInfo(std::span<const float> a,
                                                                         std::span<const float> b) {
    if (a.empty()) {
        return {};
    }
    const double meanA = Mean(a);
    const double meanB = Mean(b);
    return {meanA, meanB, std::sqrt(Covariance(a, meanA, a, meanA) * Covariance(b, meanB, b, meanB))};
}

float CCorrelationGraph::GetCorrelation(std::span<const float> a, std::span<const float> b,
                                        const CorrelationInfo& info) {
    if (a.empty() || !(info.sdProduct > 0)) {
        return 0;
    }
    return static_cast<float>(Covariance(a, info.meanA, b, info.meanB) / info.sdProduct);
}

void CCorrelationGraph::StoreValues(const float* left, const float* right, int count) {
    HeedClear();
    if (m_frame.Append(left, right, count)) {
        ExtractStoredValues(m_frame.left, m_frame.right);
    }
}

void CCorrelationGraph::ExtractStoredValues(std::span<const float> a, std::span<const float> b) {
    if (a.empty() || m_bFrozen) {
        return;
    }
    HeedClear();
    const bool afresh = std::exchange(m_bAnalyseAfresh, false);
    const float decay = afresh ? 0 : kHistogramDecay;
    for (float& bin : m_analysis.histogram) {
        bin = bin * decay < kEmptyBin ? 0 : bin * decay;
    }
    for (size_t start = 0; start < a.size(); start += kWindowSize) {
        const size_t length = std::min(kWindowSize, a.size() - start);
        m_analysis.histogram[ColumnOf(Correlate(a.subspan(start, length), b.subspan(start, length)))] +=
            1 - decay;
    }
    m_analysis.overall = std::lerp(Correlate(a, b), m_analysis.overall, afresh ? 0 : m_fSmoothing.load());
    m_handover.Publish(m_analysis);
}

void CCorrelationGraph::Clear() {
    m_handover.Restart();
    m_nFramesShown = 0;
}

void CCorrelationGraph::HeedClear() {
    if (m_handover.TakeRestart()) {
        m_frame.Restart();
        m_bAnalyseAfresh = true;
    }
}

int CCorrelationGraph::ColumnOf(float correlation) const {
    const int half = m_nBins / 2;
    return Limit(Truncate((correlation + 1.0) * half), 0, m_nBins - 1);
}

CColor CCorrelationGraph::ColourOf(int column, float brightness) const {
    const int half = std::max(m_nBins / 2, 1);
    CColor colour =
        ScaleColor(GetColorForLevel(static_cast<float>(column - half) / half, m_palette), brightness);
    colour.alpha = VXUI::kBlackCColor.alpha;
    return colour;
}

void CCorrelationGraph::drawOGL() {
    const ScopedViewCanvas canvas(size);
    VXUI::glFillRect(CRect::At({}, size.width(), size.height()), m_backgroundColour);
    DoOwnerDrawInner(nullptr);
    PostDraw(nullptr);
}

void CCorrelationGraph::DoOwnerDrawInner(VXUI::CDrawContext* /*context*/) {
    if (m_handover.Fetch()) {
        TakeInAnalysis();
        CacheTopLine();
    }
    OperateWaterfall();
    if (m_bHistory) {
        m_history.Draw({0, kHistoryTop}, m_nBins);
    }
    if (m_nFramesShown > 0) {
        DrawStrip();
    }
}

void CCorrelationGraph::TakeInAnalysis() {
    const Analysis& latest = m_handover.Latest();
    const float decay = m_nFramesShown == 0 ? 0 : kDisplayDecay;
    for (int i = 0; i < m_nBins; ++i) {
        m_shown.histogram[i] = std::lerp(latest.histogram[i], m_shown.histogram[i], decay);
    }
    m_fPreviousOverall = std::exchange(m_shown.overall, latest.overall);
    m_nFramesShown = std::min(m_nFramesShown + 1, 2);
}

void CCorrelationGraph::DrawStrip() const {
    const float fullCount = kStripFullCount / m_nBins;
    for (int i = 0; i < m_nBins; ++i) {
        VXUI::glFillRect({i, 0, i + 1, kStripHeight},
                         ColourOf(i, std::min(m_shown.histogram[i] / fullCount, 1.0f)));
    }

    const int pointer = ColumnOf(m_shown.overall);
    VXUI::glFillRect({pointer - 1, 0, pointer + 3, kStripHeight}, VXUI::kWhiteCColor);
    if (m_bHistory && m_nFramesShown > 1) {
        const int previous = ColumnOf(m_fPreviousOverall);
        VXUI::glRect({std::min(pointer, previous) - 1, kHistoryTop - 2, std::max(pointer, previous) + 1,
                      kHistoryTop - 1});
    }
}

void CCorrelationGraph::PostDraw(VXUI::CDrawContext* /*context*/) {
    VXUI::glSetColor(VXUI::kWhiteCColor);
}

void CCorrelationGraph::CacheTopLine() {
    if (!HistoryRuns()) {
        return;
    }
    if (m_history.IsCacheFull()) {
        OperateWaterfall();
    }
    CacheTopLineInner(m_history.CachedCount());
    m_history.CommitRow();
}

void CCorrelationGraph::CacheTopLineInner(int line) {
    const Analysis& latest = m_handover.Latest();
    const float fullCount = kHistoryFullCount / m_nBins;
    const int pointer = ColumnOf(latest.overall);
    const std::span<CColor> row = m_history.CachedRow(line);
    for (int i = 0; i < std::ssize(row); ++i) {
        const float brightness = std::min(latest.histogram[i] / fullCount, 1.0f) * kHistoryBrightness;
        row[i] = i == pointer ? VXUI::kWhiteCColor : ColourOf(i, brightness);
    }
}

void CCorrelationGraph::OperateWaterfall() {
    DrawCachedTopLines(nullptr);
}

void CCorrelationGraph::DrawCachedTopLines(VXUI::CDrawContext* /*context*/) {
    if (HistoryRuns()) {
        m_history.ScrollIn();
    }
}
