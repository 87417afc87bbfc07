#include "Helpers/displays/ZoomDrag.h"

#include <cmath>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/DragLoop.h"

VX_SOURCE_STAMP();

namespace {

constexpr float kFineDrag = 0.1f;
constexpr double kZoomPerPixel = 0.01;

/// Zooms in the scale that `toScale` and `fromScale` lead to and from.
template <class To, class From>
AxisRange Zoom(AxisRange range, const ZoomStep& step, AxisRange limits, float narrowest, To toScale,
               From fromScale) {
    const bool mayZoom = step.widenPixels > 0 || range.Span() > narrowest;
    const double zoom = mayZoom ? std::exp(step.widenPixels * kZoomPerPixel * step.fine) : 1;
    const double span = toScale(range.high) - toScale(range.low);
    const double anchor = toScale(range.low) + step.anchor * span;
    const double shift = step.fine * step.scroll * span;
    const auto moved = [&](float end) {
        return static_cast<float>(fromScale(anchor + (toScale(end) - anchor) * zoom - shift));
    };
    const AxisRange zoomed{Limit(moved(range.low), limits.low, limits.high - narrowest),
                           Limit(moved(range.high), limits.low + narrowest, limits.high)};
    // One wild movement can round both ends to the same number, and no drag would part them again.
    return zoomed.Span() > 0 ? zoomed : range;
}

}  // namespace

void FollowDrag(VXUI::CView& view, VXUI::CDrawContext* context, CPoint start,
                const std::function<void(const DragMove&)>& onMove) {
    CPoint last = start;
    for (VXUI::DragLoop drag(&view, context); drag.next();) {
        if (drag.where() != last) {
            onMove({.where = drag.where() - view.getViewSize().topLeft(),
                    .by = drag.where() - last,
                    .fine = (drag.buttons() & VXUI::kShift) != 0 ? kFineDrag : 1.0f});
            last = drag.where();
        }
    }
}

AxisRange ZoomLinearRange(AxisRange range, const ZoomStep& step, AxisRange limits, float narrowest) {
    const auto same = [](double x) { return x; };
    return Zoom(range, step, limits, narrowest, same, same);
}

AxisRange ZoomLogRange(AxisRange range, const ZoomStep& step, AxisRange limits, float narrowest) {
    return Zoom(
        range, step, limits, narrowest, [](double x) { return std::log(x); },
        [](double x) { return std::exp(x); });
}

void NotifyEditor(COwnerDrawControl& display, ControlMessage message, float a, float b, float c) {
    if (FlipEditor* editor = display.GetFlipEditor(); editor != nullptr && display.isAttached()) {
        editor->ControlNotify(message, &display, a, b, c);
    }
}
