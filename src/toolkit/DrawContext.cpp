#include "toolkit/DrawContext.h"

#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "toolkit/DragLoop.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

CPoint PointerIn(const CDrawContext& context) {
    CPoint where;
    context.getMouseLocation(where);
    return where;
}

/// Where a pointer that started at `point` still counts as not having moved.
CRect RestingArea(CPoint point) {
    constexpr int kSlack = 2;
    return CRect::At(point, 0, 0).insetBy(-kSlack);
}

}  // namespace

CDrawContext::CDrawContext(CFrame* owner) : frame(owner), m_bHasFrame(owner != nullptr) {
    if (owner != nullptr) {
        const platform::Rect window = platform::ScreenRectOf(owner->getWindow());
        offsetScreen = {window.x, window.y};
    }
}

bool CDrawContext::hasClosed() const {
    return m_bHasFrame && (frame == nullptr || !frame->isOpen());
}

long CDrawContext::getMouseButtons() const {
    return hasClosed() ? 0 : platform::ReadPointer().buttons;
}

void CDrawContext::getMouseLocation(CPoint& where) const {
    const platform::Point pointer = platform::ReadPointer().position;
    where = CPoint{pointer.x, pointer.y} - offsetScreen;
}

bool CDrawContext::waitDoubleClick() const {
    const CRect resting = RestingArea(PointerIn(*this));
    const uint32_t firstClick = platform::LastEventTick();
    while (platform::TickCount() - firstClick < platform::kDoubleClickMs) {
        if (hasClosed() || !resting.pointInside(PointerIn(*this))) {
            return false;
        }
        if (platform::TakePendingLeftPress()) {
            return true;
        }
        platform::WaitInModalLoop();
    }
    return false;
}

bool CDrawContext::waitDrag() {
    if (frame == nullptr) {
        return false;
    }
    const CRect resting = RestingArea(PointerIn(*this));
    for (DragLoop drag(frame, this); drag.next();) {
        if (!resting.pointInside(drag.where())) {
            return true;
        }
    }
    return false;
}

long ResolveButtons(const CDrawContext* context, long buttons) {
    if (buttons != kReadButtons) {
        return buttons;
    }
    return context != nullptr ? context->getMouseButtons() : 0;
}

ScopedContextOffset::ScopedContextOffset(CDrawContext* context, CPoint by)
    : m_pContext(context), m_distance(by) {
    moveBy(m_distance);
}

ScopedContextOffset::~ScopedContextOffset() {
    moveBy(CPoint{} - m_distance);
}

void ScopedContextOffset::moveBy(CPoint distance) {
    if (m_pContext != nullptr) {
        m_pContext->offset = m_pContext->offset + distance;
        m_pContext->offsetScreen = m_pContext->offsetScreen + distance;
    }
}

}  // namespace VXUI
