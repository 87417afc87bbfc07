#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/FreqGraph.h"
#include "Helpers/displays/ZoomDrag.h"

VX_SOURCE_STAMP();

using VXUI::CDrawContext;
using VXUI::CursorKind;

namespace {

constexpr int kFreqBarHeight = 10;
constexpr float kNarrowestHertz = 10;
constexpr float kNarrowestDb = 5;

float Share(int pixels, int length) {
    return static_cast<float>(pixels) / static_cast<float>(length);
}

}  // namespace

/// `OverFreqBar`, `OverDbBar` or `None`.
CFreqGraph::MouseZone CFreqGraph::BarAt(CPoint local) const {
    if (!m_bZoomBarsActive) {
        return MouseZone::None;
    }
    if (const int top = size.height() - m_nBottomLabelMargin;
        local.v >= top && local.v < top + kFreqBarHeight) {
        return MouseZone::OverFreqBar;
    }
    return local.h >= 0 && local.h <= m_nDbBarMouseWidth ? MouseZone::OverDbBar : MouseZone::None;
}

void CFreqGraph::RequestTone(CPoint local) {
    TriggerGenerateToneFor(local, SnapToNote(ViewAxis().FrequencyAt(local.h)));
}

void CFreqGraph::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!getMouseEnabled()) {
        return;
    }
    buttons = clickButtons(context, buttons);
    const CPoint local = where - size.topLeft();
    const MouseZone bar = buttons == VXUI::kRightButton ? MouseZone::None : BarAt(local);
    HookMouseMove(this, bar == MouseZone::None ? CursorKind::Cross : CursorKind::SizeAll, true);

    if (buttons == VXUI::kRightButton) {
        RequestTone(local);
    } else if (bar == MouseZone::OverFreqBar) {
        SetMouseZone(MouseZone::DraggingFreqBar);
        captureMouse(context, where, buttons);
    } else if (bar == MouseZone::OverDbBar) {
        SetMouseZone(MouseZone::DraggingDbBar);
        captureMouseDb(context, where, buttons);
    } else {
        ClearStereoPeaks();
    }
}

void CFreqGraph::mouseMove(CDrawContext* context, CPoint& where, long buttons) {
    if (!getMouseEnabled()) {
        return;
    }
    buttons = clickButtons(context, buttons);
    CPoint local = where - size.topLeft();
    SetMouseZone(MouseZone::None);
    if (buttons == VXUI::kRightButton) {
        RequestTone(local);
    }

    if (const MouseZone bar = BarAt(local); bar != MouseZone::None) {
        if (buttons == 0) {
            SetMouseZone(bar);
            HookMouseMove(this, CursorKind::SizeAll, true);
        }
        m_mouseInfo.clear();
        MakeCurrentHook();
    } else if (m_bShowMouseInfo) {
        HookMouseMove(this, CursorKind::Cross, true);
        FillInMouseInfoFor(local, PlotAxis().FrequencyAt(local.h - PlotRect().left));
    }
}

bool CFreqGraph::checkDefaultValue(CDrawContext* /*context*/, long buttons) {
    return buttons == (VXUI::kLeftButton | VXUI::kControl);
}

void CFreqGraph::MouseMovedAway(CDrawContext* /*context*/) {
    m_mouseZone = MouseZone::None;
    m_mouseInfo.clear();
    setDirty(true);
}

void CFreqGraph::FillInMouseInfoFor(CPoint& /*where*/, float frequency) {
    m_mouseInfo = FrequencyText(frequency);
}

void CFreqGraph::SetMouseZone(MouseZone zone) {
    if (zone != m_mouseZone) {
        setDirty(true);
    }
    m_mouseZone = zone;
}

void CFreqGraph::RunZoomGesture(CDrawContext* context, CPoint where, long buttons,
                                const ZoomGesture& gesture) {
    if (listenerTakesClick(context, buttons)) {
        return;
    }
    if (checkDefaultValue(context, buttons)) {
        gesture.restoreDefault();
        NotifyEditor(*this, gesture.message, kRangeSettled);
        doIdleStuff();
        return;
    }
    if (!hasLeftButton(buttons)) {
        return;
    }
    {
        const VXUI::EditBracket edit(*this);
        FollowDrag(*this, context, where, [&](const DragMove& move) {
            gesture.move(move);
            NotifyEditor(*this, gesture.message, kRangeChanging);
            setDirty(true);
        });
        gesture.settle();
    }
    NotifyEditor(*this, gesture.message, kRangeSettled);
    SetMouseZone(MouseZone::None);
}

void CFreqGraph::captureMouse(CDrawContext* context, CPoint& where, long buttons) {
    const auto zoom = [this](const DragMove& move) {
        const ZoomStep step{.anchor = Share(move.where.h, size.width()),
                            .widenPixels = move.by.v,
                            .scroll = Share(move.by.h, size.width()),
                            .fine = move.fine};
        const AxisRange range = ZoomLogRange(m_freq.shown, step, m_freq.limits, kNarrowestHertz);
        SetFreqRange(range.low, range.high, false);
    };
    RunZoomGesture(
        context, where, buttons,
        {.message = ControlMessage::FreqRangeChanged,
         .restoreDefault = [this] { SetFreqRange(m_freq.byDefault.low, m_freq.byDefault.high, true); },
         .move = zoom,
         .settle = [this] { SetFreqRange(m_freq.shown.low, m_freq.shown.high, true); }});
}

void CFreqGraph::DragDbBar(CDrawContext* context, CPoint where, long buttons) {
    const auto zoom = [this](const DragMove& move) {
        const ZoomStep step{.anchor = 1 - Share(move.where.v, size.height()),
                            .widenPixels = -move.by.h,
                            .scroll = Share(-move.by.v, size.height()),
                            .fine = move.fine};
        const AxisRange range = ZoomLinearRange(m_db.shown, step, m_db.limits, kNarrowestDb);
        SetDbRange(range.low, range.high);
    };
    RunZoomGesture(context, where, buttons,
                   {.message = ControlMessage::DbRangeChanged,
                    .restoreDefault = [this] { SetDbRange(m_db.byDefault.low, m_db.byDefault.high); },
                    .move = zoom,
                    .settle = [] {}});
}
