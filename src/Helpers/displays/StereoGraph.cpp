#include "Helpers/displays/StereoGraph.h"

#include <algorithm>
#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/displays/ZoomDrag.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kHalves = 2;
constexpr float kEdgeMargin = 2;
/// The pointer's level falls from 0 dB at the upper and lower edges to this on the centre line.
constexpr float kPointerCentreDb = -60;
constexpr float kSilentDb = -1000;

}  // namespace

void CStereoGraph::SetDisplayMode(DisplayMode mode) {
    m_displayMode = mode;
    m_bAveraging = mode == DisplayMode::TimeAverage;
    ClearAllGraphValues();
}

void CStereoGraph::drawOGL() {
    const ScopedViewCanvas canvas(size);
    DoDrawBackground();
    DoOwnerDrawInner();
}

void CStereoGraph::DoDrawBackground() {
    DrawEmptyPlot();
    CalcDbLines(kHalves);
    for (const DbLine& line : GetDbLines()) {
        DrawDbRule(line.y);
        DrawDbRule(PlotRect().bottom - line.y);
    }
    if (m_bShowTitle) {
        DisplayTitle("Stereo Width");
    }
}

void CStereoGraph::DoOwnerDrawInner() {
    if (!PrepareToPlot()) {
        return;
    }
    ExtractLevels();
    if (m_bShowCurves) {
        PlotDifferences();
        DrawTraces();
    }
    DrawFreqValues({}, false);
    DrawZoomDbBar({});
    for (const DbLine& line : GetDbLines()) {
        DrawDbLabel(line.db, {0, line.y});
        DrawDbLabel(line.db, {0, PlotRect().bottom - line.y});
    }
    DrawMouseInfoInCorner();
}

/// Fills in the traces, and draws the fills on the way.
void CStereoGraph::PlotDifferences() {
    const float half = HalfHeight();
    const int centre = Truncate(half);
    const LevelScale height =
        LevelScale::For(GetDbRange().high, GetDbRange().Span() / kHalves, half - kEdgeMargin);
    LevelScale referenceHeight = height;
    referenceHeight.reference = 0;
    const uint32_t now = PeakTick();

    for (int i = 0; i < PlotPointCount(); ++i) {
        const bool notch = EndsBandOfBoth(i);
        for (const Slot side : {kLeft, kRight}) {
            const Slot other = side == kLeft ? kRight : kLeft;
            const auto pointAt = [&](float pixels) {
                return CPoint{PlotRect().left + i, Truncate(side == kLeft ? half - pixels : half + pixels)};
            };
            const float excess = std::max(GetValues(side)[i] - GetValues(other)[i], 0.0f);
            UpdatePeakHold(excess, side, i, now);

            Trace& trace = m_traces[side];
            trace.curve[i] = pointAt(notch ? 0 : height(excess));
            trace.peak[i] = pointAt(notch ? 0 : height(GetPeaks(side)[i].value));
            trace.reference[i] =
                pointAt(referenceHeight.Adjusted(m_references[side])(GetValues(kFirstReference + side)[i]));
            if (m_bFilled && trace.curve[i].v != centre) {
                DrawFillLine(trace.curve[i], centre, side);
            }
        }
    }
}

void CStereoGraph::DrawTraces() {
    if (m_bShowPeakLines) {
        DrawPeakLines(kAllPoints, true);
    }
    if (OutlinesCurves()) {
        DrawCurves(kAllPoints);
    }
    if (m_bShowReference) {
        DrawReferences(kAllPoints);
    }
}

float CStereoGraph::PointerDb(CPoint where) const {
    const float half = HalfHeight();
    return kPointerCentreDb * (half - std::abs(static_cast<float>(where.v) - half)) / half;
}

void CStereoGraph::FillInMouseInfoFor(CPoint& where, float frequency) {
    const std::string place = FrequencyText(frequency);
    m_mouseInfo = FormatToStaticBuffer("%s, %.1fdB %s", place.c_str(), PointerDb(where),
                                       IsOnLeftSide(where) ? "L" : "R");
}

void CStereoGraph::TriggerGenerateToneFor(CPoint& where, float frequency) {
    const float db = PointerDb(where);
    const bool left = IsOnLeftSide(where);
    NotifyEditor(*this, ControlMessage::GenerateTone, frequency, left ? db : kSilentDb,
                 left ? kSilentDb : db);
}

void CStereoGraph::captureMouseDb(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    DragDbBar(context, where, buttons);
}
