#include "Helpers/displays/CompositeGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/displays/ZoomDrag.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

using VXUI::CDrawContext;

namespace {

constexpr int kTopMargin = 3;

float LeftOf(float left, float /*right*/) {
    return left;
}
float RightOf(float /*left*/, float right) {
    return right;
}
float LargerOf(float left, float right) {
    return std::max(left, right);
}
float MidOf(float left, float right) {
    return (left + right) / 2;
}
float SignedSideOf(float left, float right) {
    return (left - right) / 2;
}
float SideOf(float left, float right) {
    return std::abs(SignedSideOf(left, right));
}

}  // namespace

struct CCompositeGraph::CurveRecipe {
    Slot colours;
    Mix curve;
    Mix peak;
    Mix reference;
};

struct CCompositeGraph::ModeRecipe {
    CurveRecipe first;
    std::optional<CurveRecipe> second;
    bool averaging;
};

const CCompositeGraph::ModeRecipe& CCompositeGraph::Recipe() const {
    constexpr CurveRecipe kLeftCurve{kLeft, LeftOf, LeftOf, LeftOf};
    constexpr CurveRecipe kRightCurve{kRight, RightOf, RightOf, RightOf};
    constexpr CurveRecipe kMaximumCurve{kCombined, LargerOf, LargerOf, LargerOf};
    constexpr CurveRecipe kAverageCurve{kCombined, MidOf, MidOf, MidOf};
    constexpr CurveRecipe kMidCurve{kLeft, MidOf, MidOf, LeftOf};
    constexpr CurveRecipe kSideCurve{kRight, SideOf, SignedSideOf, RightOf};
    static constexpr std::array<ModeRecipe, kDisplayModeNames.size()> kRecipes = {{
        {kLeftCurve, {}, false},
        {kRightCurve, {}, false},
        {kLeftCurve, kRightCurve, false},
        {kMaximumCurve, {}, false},
        {kAverageCurve, {}, false},
        {kLeftCurve, kRightCurve, true},
        {kAverageCurve, {}, true},
        {kMidCurve, kSideCurve, false},
        {kMidCurve, kSideCurve, true},
    }};
    return kRecipes[static_cast<size_t>(m_displayMode)];
}

void CCompositeGraph::SetDisplayMode(DisplayMode mode) {
    m_displayMode = static_cast<size_t>(mode) < kDisplayModeNames.size() ? mode : DisplayMode::Average;
    m_bAveraging = Recipe().averaging;
    ClearAllGraphValues();
}

void CCompositeGraph::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoDrawBackground(nullptr);
    DoOwnerDrawInner(nullptr);
}

void CCompositeGraph::DoDrawBackground(CDrawContext* /*context*/) {
    DrawEmptyPlot();
    CalcDbLines(1);
    for (const DbLine& line : GetDbLines()) {
        DrawDbRule(line.y);
    }
    if (m_bShowTitle) {
        DisplayTitle("Frequency Spectrum");
    }
}

void CCompositeGraph::DoOwnerDrawInner(CDrawContext* context) {
    if (!PrepareToPlot()) {
        return;
    }
    if (m_bShowCurves) {
        ExtractLevels();
        const int count = VisiblePointCount();
        HoldPeaks(count);
        const ModeRecipe& recipe = Recipe();
        PlotTrace(kLeft, recipe.first, count);
        if (recipe.second) {
            PlotTrace(kRight, *recipe.second, count);
            DrawTwoCurves(count);
        } else {
            DrawOneCurve(recipe.first.colours, count);
        }
    }
    DrawScales(context, {});
    DrawMouseInfoInCorner();
}

void CCompositeGraph::DrawScales(CDrawContext* /*context*/, CPoint offset) {
    DrawFreqValues(offset, false);
    DrawZoomDbBar(offset);
    for (const DbLine& line : GetDbLines()) {
        DrawDbLabel(line.db, offset + CPoint{0, line.y});
    }
}

int CCompositeGraph::VisiblePointCount() {
    const LogAxis axis{GetFreqRange(), PlotPointCount()};
    return Limit(axis.PixelOf(GetSampleRate() / 2), 0, axis.width);
}

void CCompositeGraph::HoldPeaks(int count) {
    const uint32_t now = PeakTick();
    for (const Slot side : {kLeft, kRight}) {
        for (int i = 0; i < count; ++i) {
            UpdatePeakHold(GetValues(side)[i], side, i, now);
        }
    }
}

void CCompositeGraph::PlotTrace(Slot index, const CurveRecipe& recipe, int count) {
    const CRect plot = PlotRect();
    const AxisRange db = m_alternativeDbRange.value_or(GetDbRange());
    const LevelScale height =
        LevelScale::For(db.high, db.Span(), static_cast<float>(plot.height() - kTopMargin));
    const LevelScale referenceHeight = height.Adjusted(m_references[index]);
    const auto rowAt = [&](float pixels) { return Truncate(static_cast<float>(plot.bottom) - pixels); };
    const auto& [left, right, leftReference, rightReference] = m_channels;
    const bool hasBars = !Recipe().second;

    Trace& trace = m_traces[index];
    for (int i = 0; i < count; ++i) {
        const int x = plot.left + i + 1;
        const int stepX = hasBars && EndsBandOfBoth(i) ? x - 1 : x;
        trace.curve[i] = {stepX, rowAt(height(recipe.curve(left.values[i], right.values[i])))};
        trace.peak[i] = {stepX, rowAt(height(recipe.peak(left.peaks[i].value, right.peaks[i].value)))};
        trace.reference[i] = {
            x, rowAt(referenceHeight(recipe.reference(leftReference.values[i], rightReference.values[i])))};
    }
}

/// In the current colour.
void CCompositeGraph::DrawBar(int index, int top) {
    constexpr int kBarWidth = 2;
    const CRect plot = PlotRect();
    VXUI::glRect({plot.left + index, top, plot.left + index + kBarWidth, plot.bottom});
}

void CCompositeGraph::DrawOneCurve(Slot slot, int count) {
    const Trace& trace = m_traces.front();
    if (m_bFilled) {
        VXUI::glSetColor(m_colours[slot].plain);
        for (int i = 0; i < count; ++i) {
            if (!EndsBandOfBoth(i)) {
                DrawBar(i, trace.curve[i].v);
            }
        }
    }
    if (m_bShowPeakLines) {
        DrawGraphPolyLine(trace.peak, m_colours[slot].peak, count, !HasWideBands());
    }
    if (OutlinesCurves()) {
        DrawGraphPolyLine(trace.curve, CurveColour(slot), count, true);
    }
    if (m_bShowReference) {
        DrawGraphPolyLine(trace.reference, m_references.front().colour, count, true);
    }
}

void CCompositeGraph::DrawTwoCurves(int count) {
    if (m_bShowPeakLines) {
        DrawPeakLines(count, !HasWideBands());
    }
    if (m_bFilled) {
        // Two fills would hide each other, so the grid is blanked under the curves instead.
        VXUI::glSetColor(m_backgroundColour);
        for (int i = 0; i < count; ++i) {
            DrawBar(i, std::min(m_traces[kLeft].curve[i].v, m_traces[kRight].curve[i].v));
        }
    }
    DrawCurves(count);
    if (m_bShowReference) {
        DrawReferences(count);
    }
}

float CCompositeGraph::DbAt(int y, int height) const {
    return GetDbRange().FromTop(static_cast<float>(y) / static_cast<float>(height));
}

void CCompositeGraph::FillInMouseInfoFor(CPoint& where, float frequency) {
    const float db = DbAt(where.v, PlotRect().height());
    if (frequency < GetFreqRange().low || db < GetDbRange().low) {
        m_mouseInfo.clear();
        return;
    }
    const std::string place = FrequencyText(frequency);
    m_mouseInfo = FormatToStaticBuffer("%s, %.1fdB", place.c_str(), db);
}

void CCompositeGraph::TriggerGenerateToneFor(CPoint& where, float frequency) {
    const float db = DbAt(where.v, m_drawRect.height());
    NotifyEditor(*this, ControlMessage::GenerateTone, frequency, db, db);
}

void CCompositeGraph::captureMouseDb(CDrawContext* context, CPoint& where, long buttons) {
    DragDbBar(context, where, buttons);
}
