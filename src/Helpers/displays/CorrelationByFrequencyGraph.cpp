#include "Helpers/displays/CorrelationByFrequencyGraph.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/editor/FlipEditor.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kUnrelated = 0.5f;
constexpr float kFallPerMsAndDecay = 0.1f;
constexpr int kBottomMargin = 2;

constexpr std::array kLabelledCorrelations = {1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
constexpr CRect kLabelRect{3, -4, 20, 4};
constexpr int kLowestLabelEnd = 26;  // it shares the bottom row with the frequencies
constexpr int kLabelReach = 6;       // from a label's line to the top and the bottom of its text

constexpr float OppositionOf(float correlation) {
    return (1 - correlation) / 2;
}

}  // namespace

CCorrelationByFrequencyGraph::CCorrelationByFrequencyGraph(const CRect& viewSize, FlipEditor* editor)
    : CFreqSpectrumGraph(viewSize, editor, editor) {
    m_nFreqLabelsFrom = kLowestLabelEnd;
}

void CCorrelationByFrequencyGraph::ResetAverages(bool clear) {
    m_channels[kSnapshot].values = m_channels[kOpposition].values;
    if (clear) {
        std::ranges::fill(m_channels[kOpposition].values, 0.0f);
        ClearGraphPeaks(kLeft);
    }
    m_bShowReference = true;
    m_bRefreshReference = false;
}

void CCorrelationByFrequencyGraph::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoDrawBackground();
    DoOwnerDrawInner();
}

void CCorrelationByFrequencyGraph::DoDrawBackground() {
    DrawEmptyPlot();
    if (m_bShowTitle) {
        DisplayTitle("Phase Correlation");
    }
}

void CCorrelationByFrequencyGraph::DoOwnerDrawInner() {
    if (!PrepareToPlot()) {
        return;
    }
    ExtractPhases();
    FollowPhases();
    PlotCorrelation();

    const Trace& upper = m_traces[kLeft];
    if (m_bShowPeakLines) {
        DrawGraphPolyLine(upper.peak, m_colours[kLeft].peak, kAllPoints, !HasWideBands());
    }
    if (OutlinesCurves()) {
        DrawCurves(kAllPoints);
    }
    if (m_bShowReference) {
        DrawGraphPolyLine(upper.reference, m_references.front().colour, kAllPoints, true);
    }
    DrawFreqValues({}, false);
    DrawZoomDbBar({});
    DrawCorrelationLabels();
    DrawMouseInfoInCorner();
}

int CCorrelationByFrequencyGraph::RowOf(float opposition) const {
    return Truncate(static_cast<float>(PlotRect().height() - kBottomMargin) * opposition);
}

void CCorrelationByFrequencyGraph::ExtractPhases() {
    const CFrequencyDataStore::ReadScope left(m_channels[kLeft].store);
    const CFrequencyDataStore::ReadScope right(m_channels[kRight].store);
    ExtractPhaseGraphFromDataStore(kLeft, true, false, false);
    ExtractPhaseGraphFromDataStore(kRight, true, false, false);
    m_bExtractOnce = false;
}

void CCorrelationByFrequencyGraph::FollowPhases() {
    const uint32_t now = PeakTick();
    for (int i = 0; i < PlotPointCount(); ++i) {
        const float latest = OppositionOf(std::cos(GetValues(kLeft)[i] - GetValues(kRight)[i]));
        float& shown = m_channels[kOpposition].values[i];
        shown = std::lerp(latest, shown, shown < latest ? m_fRiseCoefficient : m_fFallCoefficient);
        m_channels[kLeft].peaks[i].FollowLinear(shown, now, m_nPeakHoldMs, m_fPeakDecay * kFallPerMsAndDecay);
    }
}

/// Fills in a trace for the positive and one for the negative correlation, and draws the fills on the way.
void CCorrelationByFrequencyGraph::PlotCorrelation() {
    const int centre = RowOf(kUnrelated);
    auto& [upper, lower] = m_traces;
    for (int i = 0; i < PlotPointCount(); ++i) {
        const float opposition = GetValues(kOpposition)[i];
        const bool gap = EndsBand(kLeft, i);
        const CPoint point{PlotRect().left + i - (gap ? 1 : 0), RowOf(opposition)};
        if (m_bFilled && !gap) {
            DrawFillLine(point, centre, opposition > kUnrelated ? kRight : kLeft);
        }
        upper.curve[i] = {point.h, std::min(point.v, centre)};
        lower.curve[i] = {point.h, std::max(point.v, centre)};
        upper.peak[i] = {point.h, RowOf(GetPeaks(kLeft)[i].value)};
        upper.reference[i] = {point.h, RowOf(GetValues(kSnapshot)[i])};
    }
}

void CCorrelationByFrequencyGraph::DrawCorrelationLabels() {
    for (const float correlation : kLabelledCorrelations) {
        const int y = Limit(RowOf(OppositionOf(correlation)), kLabelReach, m_drawRect.height() - kLabelReach);
        VXUI::glDrawViewText(this, kLabelRect.movedBy({0, y}), FormatToStaticBuffer("%.1f", correlation),
                             m_textColour, VXUI::CHoriTxtAlign::Left, VXUI::EOGLFont::Tiny);
    }
}
