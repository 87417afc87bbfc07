#include <algorithm>
#include <cstdlib>

#include "Helpers/base/SourceStamp.h"
#include "platform/Pointer.h"
#include "sdk/AudioEffect.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/DropTarget.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

using platform::CursorShape;
using platform::ParentOf;
using platform::WindowHandle;

/// By this much a window may exceed its child and still count as only wrapping it.
constexpr int kWrapperSlackForPosition = 60;
constexpr int kWrapperSlackForResize = 80;

CRect ScreenRect(WindowHandle window) {
    const platform::Rect rect = platform::ScreenRectOf(window);
    return CRect::At({rect.x, rect.y}, rect.width, rect.height);
}

/// A null `origin` stands for the screen.
CRect RectWithin(WindowHandle window, WindowHandle origin) {
    return ScreenRect(window).movedBy(CPoint{} - ScreenRect(origin).topLeft());
}

/// How much larger than the window its parent is.
CPoint MarginAround(WindowHandle window) {
    const CRect inner = ScreenRect(window);
    const CRect outer = ScreenRect(ParentOf(window));
    return {outer.width() - inner.width(), outer.height() - inner.height()};
}

/// Resizes a window, and with it those that only wrap it, keeping their margins.
void ResizeWithWrappers(WindowHandle window, int width, int height) {
    for (CPoint extra; window != nullptr; window = ParentOf(window)) {
        const CPoint outerExtra = extra + MarginAround(window);
        platform::ResizeWindow(window, width + extra.h, height + extra.v);
        if (std::max(outerExtra.h, outerExtra.v) > kWrapperSlackForResize) {
            return;
        }
        extra = {std::max(outerExtra.h, 0), std::max(outerExtra.v, 0)};
    }
}

CursorShape ShapeOf(CursorKind kind) {
    switch (kind) {
        case CursorKind::Wait: return CursorShape::Wait;
        case CursorKind::SizeWestEast: return CursorShape::SizeWestEast;
        case CursorKind::SizeNorthSouth: return CursorShape::SizeNorthSouth;
        case CursorKind::SizeAll: return CursorShape::SizeAll;
        case CursorKind::Cross: return CursorShape::Cross;
        case CursorKind::SizeNorthEastSouthWest: return CursorShape::SizeNorthEastSouthWest;
        case CursorKind::SizeNorthWestSouthEast: return CursorShape::SizeNorthWestSouthEast;
        case CursorKind::No: return CursorShape::Forbidden;
        case CursorKind::Hand: return CursorShape::Hand;
        default: return CursorShape::Arrow;
    }
}

}  // namespace

WindowHandle CFrame::getWindow() const {
    return window != nullptr ? window->Handle() : nullptr;
}

bool CFrame::getCurrentLocation(CPoint& where) const {
    const platform::Point pointer = platform::ReadPointer().position;
    where = CPoint{pointer.x, pointer.y} - ScreenRect(getWindow()).topLeft();
    return true;
}

void CFrame::setCursor(CursorKind kind) {
    m_cursor = kind;
    if (window != nullptr) {
        window->SetCursor(ShapeOf(kind));
    }
}

CursorShape CFrame::getCursorShape() const {
    return window != nullptr ? window->GetCursor() : ShapeOf(m_cursor);
}

bool CFrame::setDropActive(bool active) {
    if (window == nullptr) {
        return !active;
    }
    dropTarget = active ? MakeRef<CDropTarget>(this) : nullptr;
    window->AcceptDrops(active);
    return true;
}

bool CFrame::getPosition(int& x, int& y) const {
    if (!isOpen()) {
        return false;
    }
    WindowHandle outermost = getWindow();
    for (; ParentOf(outermost) != nullptr; outermost = ParentOf(outermost)) {
        const CPoint margin = MarginAround(outermost);
        if (std::max(std::abs(margin.h), std::abs(margin.v)) > kWrapperSlackForPosition) {
            break;
        }
    }
    const CRect rect = RectWithin(outermost, ParentOf(outermost));
    x = rect.left;
    y = rect.top;
    return true;
}

bool CFrame::getSize(CRect* rect) const {
    if (!isOpen()) {
        return false;
    }
    *rect = RectWithin(parentWindow, ParentOf(ParentOf(parentWindow)));
    return true;
}

bool CFrame::askHostForSize(int width, int height) {
    AudioEffectX* effect = editor != nullptr ? editor->getExtendedEffect() : nullptr;
    return effect != nullptr && effect->canHostDo("sizeWindow") > 0 && effect->sizeWindow(width, height);
}

bool CFrame::setSize(int width, int height) {
    if (!isOpen() || (width == size.width() && height == size.height())) {
        return false;
    }
    if (askHostForSize(width, height)) {
        platform::ResizeWindow(getWindow(), width, height);
    } else {
        ResizeWithWrappers(getWindow(), width, height);
    }
    CViewContainer::setViewSize({0, 0, width, height});
    return true;
}

}  // namespace VXUI
