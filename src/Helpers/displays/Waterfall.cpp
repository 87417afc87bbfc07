#include "Helpers/displays/Waterfall.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/displays/ViewCanvas.h"
#include "Helpers/displays/ZoomDrag.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace {

// From the view's bottom edge up.
constexpr int kColourBarBottom = 13;
constexpr int kColourBarTop = 18;
constexpr int kLabelMargin = 30;
constexpr int kHistoryBottom = 35;

constexpr int kColourBarInset = 20;

}  // namespace

CWaterfall::CWaterfall(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
                       const CColorBoundaryPickerInfo& palettes)
    : CFreqGraph(viewSize, editor, controlListener),
      colourLow(palettes.minimum),
      colourHigh(palettes.maximum),
      colourBar{kColourBarInset, viewSize.height() - kColourBarTop, viewSize.width() - kColourBarInset,
                viewSize.height() - kColourBarBottom},
      m_palettes(palettes),
      m_history(GetPointCount(), viewSize.height() - kHistoryBottom) {
    m_nBottomLabelMargin = kLabelMargin;
}

void CWaterfall::SetFreqRange(float low, float high, bool reset) {
    CFreqGraph::SetFreqRange(low, high, reset);
    if (reset) {
        resetPending = true;
        restartExtraction = true;
        m_history.DropCachedRows();
    }
}

void CWaterfall::SetColourOffset(float offset) {
    if (offset != colourOffset) {
        colourOffset = offset;
        SetRedrawBackground(true);
    }
}

float CWaterfall::Compress(float level) {
    constexpr float kSlope = 0.15f;
    constexpr float kFullLevel = 255;
    return MapLogValueToPixels(level, kSlope, std::log(kFullLevel), 1);
}

Palette CWaterfall::CurrentPalette() const {
    return m_palettes.palettes[Limit(paletteIndex, 0, static_cast<int>(m_palettes.palettes.size()) - 1)];
}

bool CWaterfall::HasNewSpectrum() const {
    return HasStereoStores() && m_channels[1].store->GetSwapCount() != m_nSeenSwaps;
}

void CWaterfall::CacheTopLine() {
    if (IsFrozen() || !HasStereoStores()) {
        return;
    }
    if (m_history.IsCacheFull()) {
        OperateWaterfall();
    }
    const CFrequencyDataStore::ReadScope read(m_channels[1].store);  // keeps the count true to the row
    m_nSeenSwaps = m_channels[1].store->GetSwapCount();
    CacheTopLineInner(m_history.CachedCount());
    m_history.CommitRow();
}

void CWaterfall::ColourRow(int line, const std::function<float(float, float)>& valueOf) {
    ExtractStereoGraphs(extractOption && !restartExtraction);
    restartExtraction = false;

    const AxisRange range = ShiftedRange();
    if (std::exchange(m_tableRange, range) != range) {
        colourTable.palette = nullptr;
    }
    colourTable.CheckCachedColorValues(CurrentPalette(), range.low, range.high);

    const std::span<const float> left = GetValues(0);
    const std::span<const float> right = GetValues(1);
    const std::span<CColor> row = m_history.CachedRow(line);
    for (size_t i = 0; i < std::min(row.size(), left.size()); ++i) {
        row[i] =
            ColourFromTable(colourTable, valueOf(left[i], right[i]) - colourOffset, range.low, range.high);
    }
}

void CWaterfall::OperateWaterfall() {
    const VXUI::ScopedLock lock(&m_lock);
    if (IsFrozen()) {
        resetPending = true;
        restartExtraction = true;
    } else if (std::exchange(resetPending, false)) {
        m_history.ClearPicture();
    }
    DrawCachedTopLines(nullptr);
}

void CWaterfall::DrawCachedTopLines(VXUI::CDrawContext* /*context*/) {
    if (!IsFrozen()) {
        m_history.ScrollIn();
    }
}

void CWaterfall::drawOGL() {
    if (HasNewSpectrum()) {
        CacheTopLine();
    }
    const ScopedViewCanvas canvas(size);
    DoOwnerDrawInner(nullptr);
    PostDraw(nullptr);
}

void CWaterfall::DoOwnerDrawInner(VXUI::CDrawContext* context) {
    const VXUI::ScopedLock lock(&m_lock);
    DoDrawBackground(context);  // nothing stays on the screen from the last frame
    OperateWaterfall();
    m_history.Draw(PlotRect().topLeft(), PlotPointCount());
    DrawFreqValues({}, true);
}

void CWaterfall::DoDrawBackground(VXUI::CDrawContext* context) {
    m_bRedrawBackground = false;
    ClearBackground(0, 0, 0);
    DrawFreqLines(true);
    DrawSmoothColourBarHoriz(colourBar, CurrentPalette(), ShiftedRange().low, ShiftedRange().high);
    DrawLegend(context);
}

void CWaterfall::PostDraw(VXUI::CDrawContext* /*context*/) {
    DrawMouseInfoInCorner();
}

/// Takes the hover if the pointer is as low as the bar.
bool CWaterfall::ClaimColourBar(CPoint where) {
    if (!getMouseEnabled() || where.v - size.top < colourBar.top) {
        return false;
    }
    CFreqGraph::MouseMovedAway(nullptr);
    HookMouseMove(this, VXUI::CursorKind::SizeWestEast, true);
    return true;
}

void CWaterfall::mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (ClaimColourBar(where)) {
        captureMouseColorBar(context, where, clickButtons(context, buttons));
    } else {
        CFreqGraph::mouse(context, where, buttons);
    }
}

void CWaterfall::mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (!ClaimColourBar(where)) {
        CFreqGraph::mouseMove(context, where, buttons);
    }
}

void CWaterfall::captureMouseColorBar(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (listenerTakesClick(context, buttons)) {
        return;
    }
    if (checkDefaultValue(context, buttons)) {
        ReportColourOffset(0);
        doIdleStuff();
        return;
    }
    if (!hasLeftButton(buttons)) {
        return;
    }
    {
        const VXUI::EditBracket edit(*this);
        FollowDrag(*this, context, where, [this](const DragMove& move) {
            const float shift = move.by.h * move.fine / std::max(colourBar.width(), 1);
            ReportColourOffset(Limit(colourOffset + shift, -colourHigh, colourHigh));
        });
    }
    ReportColourOffset(colourOffset);
    SetRedrawBackground(true);
}

void CWaterfall::ReportColourOffset(float offset) {
    SetColourOffset(offset);
    NotifyEditor(*this, ControlMessage::ColourOffsetChanged, offset);
}

CStereoWaterfall::CStereoWaterfall(const CRect& viewSize, FlipEditor* editor,
                                   VXUI::CControlListener* controlListener)
    : CWaterfall(viewSize, editor, controlListener, kBipolarPalettes) {}

void CStereoWaterfall::CacheTopLineInner(int line) {
    SetColourOffset(0);
    ColourRow(line, [](float left, float right) {
        return std::copysign(Compress(std::abs(left - right)), left - right);
    });
}

CCompositeWaterfall::CCompositeWaterfall(const CRect& viewSize, FlipEditor* editor,
                                         VXUI::CControlListener* controlListener)
    : CWaterfall(viewSize, editor, controlListener, kLevelPalettes) {}

void CCompositeWaterfall::SetCompositeMode(Mode mode) {
    compositeMode = mode;
    ClearAllGraphValues();
}

void CCompositeWaterfall::CacheTopLineInner(int line) {
    ColourRow(line, [this](float left, float right) { return Compress(LevelOf(left, right)); });
}

void CCompositeWaterfall::DrawLegend(VXUI::CDrawContext* /*context*/) {
    VXUI::glSetColor(VXUI::kWhiteCColor);
}

float CCompositeWaterfall::LevelOf(float left, float right) const {
    switch (compositeMode) {
        case Mode::Right: return right;
        case Mode::Larger: return std::max(left, right);
        case Mode::Mean: return (left + right) / 2;
        case Mode::Left: break;
    }
    return left;
}
