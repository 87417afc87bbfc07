#include "Helpers/base/SourceStamp.h"
#include "Helpers/displays/LevelMeter.h"
#include "Helpers/displays/ZoomDrag.h"

VX_SOURCE_STAMP();

namespace {

constexpr AxisRange kRangeLimits{-120, 0};
constexpr float kNarrowestRange = 2;

}  // namespace

void CLevelMeter::mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (!getMouseEnabled()) {
        return;
    }
    if (m_bScaleDraggable && IsIn(ScaleStrip(), where)) {
        MakeCurrentHook();
        SetMouseState(MouseState::DraggingScale);
        captureMouse(context, where, clickButtons(context, buttons));
        SetMouseState(MouseState::None);
    } else if (IsIn(ReadoutArea(), where)) {
        ResetClipIndicators();
    }
}

void CLevelMeter::mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (!getMouseEnabled()) {
        return;
    }
    const bool overScale = m_bScaleDraggable && IsIn(ScaleStrip(), where);
    const bool buttonHeld = (clickButtons(context, buttons) & ~VXUI::kAnyModifier) != 0;
    SetMouseState(overScale && !buttonHeld ? MouseState::OverScale : MouseState::None);
    SetHoveringReadouts(!overScale && IsIn(ReadoutArea(), where));
    if (m_mouseState == MouseState::OverScale || m_bHoveringReadouts) {
        MakeCurrentHook();
    }
}

void CLevelMeter::MouseMovedAway(VXUI::CDrawContext* /*context*/) {
    SetHoveringReadouts(false);
    SetMouseState(MouseState::None);
}

void CLevelMeter::captureMouse(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    if (listenerTakesClick(context, buttons)) {
        return;
    }
    if (checkDefaultValue(context, buttons)) {
        m_range = kDefaultRange;
        NotifyEditor(*this, ControlMessage::DbRangeChanged, kRangeSettled);
        doIdleStuff();
        return;
    }
    if (!hasLeftButton(buttons)) {
        return;
    }
    FollowDrag(*this, context, where, [this](const DragMove& move) {
        const auto length = static_cast<float>(Length());
        const ZoomStep step =
            IsVertical() ? ZoomStep{1 - move.where.v / length, move.by.h, -move.by.v / length, move.fine}
                         : ZoomStep{move.where.h / length, move.by.v, move.by.h / length, move.fine};
        m_range = ZoomLinearRange(m_range, step, kRangeLimits, kNarrowestRange);
        m_bRedrawBackground = true;
        NotifyEditor(*this, ControlMessage::DbRangeChanged, kRangeChanging);
    });
    NotifyEditor(*this, ControlMessage::DbRangeChanged, kRangeSettled);
}

bool CLevelMeter::IsIn(const CRect& area, CPoint where) const {
    return (where - size.topLeft()).isInside(OrientRect(area));
}

void CLevelMeter::SetMouseState(MouseState state) {
    m_mouseState = state;
    m_bRedrawBackground = true;
}

void CLevelMeter::SetHoveringReadouts(bool hovering) {
    if (hovering != m_bHoveringReadouts) {
        m_bHoveringReadouts = hovering;
        setDirty(true);
    }
}
