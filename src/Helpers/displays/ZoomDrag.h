#pragma once

#include <functional>

#include "Helpers/displays/Axes.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/editor/OwnerDrawControl.h"

// Dragging a display's scale: across it to zoom, along it to scroll.

/// One movement of the pointer during a drag.
struct DragMove {
    CPoint where;  ///< from the view's top left corner
    CPoint by;     ///< since the previous movement
    float fine;    ///< 1, or 0.1 while Shift is held
};

/// Reports every movement from `start`, a mouse handler's point, until the left button is released or the
/// view leaves its frame. Drawing goes on meanwhile.
void FollowDrag(VXUI::CView& view, VXUI::CDrawContext* context, CPoint start,
                const std::function<void(const DragMove&)>& onMove);

/// What one movement does to an axis.
struct ZoomStep {
    float anchor;     ///< the place that stays put: 0 is the low end of the range, 1 the high end
    int widenPixels;  ///< each widens the range by 1 %; negative ones narrow it
    float scroll;     ///< how far the scale is pulled towards its high end, as a share of the range
    float fine = 1;   ///< scales both
};

/// The results stay inside `limits`, with the low end at least `narrowest` below the upper limit and the
/// high end as far above the lower one. A range of `narrowest` or less is not narrowed further.
AxisRange ZoomLinearRange(AxisRange range, const ZoomStep& step, AxisRange limits, float narrowest);
AxisRange ZoomLogRange(AxisRange range, const ZoomStep& step, AxisRange limits, float narrowest);

/// The first value of a range message: whether the gesture is over.
inline constexpr float kRangeChanging = 0;
inline constexpr float kRangeSettled = 1;

/// Tells the display's editor, unless there is none or the display has left its frame.
void NotifyEditor(COwnerDrawControl& display, ControlMessage message, float a, float b = 0, float c = 0);

/// What lies over a scale that can be dragged.
inline constexpr CColor kScaleHoverColour{100, 100, 100, 100};
inline constexpr CColor kScaleDragColour{150, 150, 150, 100};
