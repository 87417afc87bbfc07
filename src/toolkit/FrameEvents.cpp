#include "toolkit/FrameEvents.h"

#include "Helpers/base/Guard.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Pointer.h"
#include "platform/ThreadPriority.h"
#include "toolkit/DropTarget.h"
#include "toolkit/Frame.h"
#include "toolkit/MouseMoveAwayHook.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

/// Shared by all frames: a tick that runs an event loop is not interrupted by another.
bool g_bInTimer = false;

CPoint PointOf(platform::Point point) {
    return {point.x, point.y};
}

/// 0 for a character.
uint8_t VirtualKeyOf(platform::Key key) {
    switch (key) {
        case platform::Key::Tab: return KeyCode::kTab;
        case platform::Key::Left: return KeyCode::kLeft;
        case platform::Key::Up: return KeyCode::kUp;
        case platform::Key::Right: return KeyCode::kRight;
        case platform::Key::Down: return KeyCode::kDown;
        default: return 0;
    }
}

/// The key as the host would have handed it over.
KeyCode KeyCodeOf(const platform::KeyEvent& event) {
    const bool shifted = (event.modifiers & platform::kShift) != 0;
    return {event.character, VirtualKeyOf(event.key), shifted ? KeyCode::kShift : uint8_t{0}};
}

}  // namespace

void FrameEvents::handle(const std::function<void(CDrawContext*)>& handler) {
    const CFrame::HandlerScope handling(&m_frame);
    Guarded([&] { handler(m_frame.makeDrawContext()); });
}

void FrameEvents::handleDrag(const std::function<void(CDropTarget&)>& handler) {
    if (const Ref<CDropTarget> target = m_frame.dropTarget) {
        handle([&](CDrawContext*) { handler(*target); });
    }
}

void FrameEvents::OnTimer() {
    if (!std::exchange(m_bPriorityRaised, true)) {
        platform::RaiseThreadPriority(platform::ThreadPriority::AboveNormal);
    }
    if (!g_bInTimer) {
        const ScopedValue inTimer(g_bInTimer, true);
        m_frame.doIdleStuff();
    }
}

void FrameEvents::OnPress(platform::Point where, int buttons) {
    CPoint point = PointOf(where);
    handle([&](CDrawContext* context) { m_frame.mouse(context, point, buttons); });
}

void FrameEvents::OnMove(platform::Point where, int buttons) {
    CPoint point = PointOf(where);
    handle([&](CDrawContext* context) { m_frame.hover(context, point, buttons); });
}

void FrameEvents::OnLeave() {
    handle([](CDrawContext* context) { CMouseMoveAwayHook::TrackMove(context, [] {}); });
}

void FrameEvents::OnWheel(platform::Point where, float notches, int /*buttons*/) {
    handle([&](CDrawContext* context) { m_frame.onWheel(context, PointOf(where), notches); });
}

void FrameEvents::OnKeyDown(const platform::KeyEvent& event) {
    KeyCode key = KeyCodeOf(event);
    handle([&](CDrawContext*) { m_frame.onKeyDown(key); });
}

void FrameEvents::OnKeyUp(const platform::KeyEvent& event) {
    KeyCode key = KeyCodeOf(event);
    handle([&](CDrawContext*) { m_frame.onKeyUp(key); });
}

void FrameEvents::OnDragEnter(const platform::DragData& data, platform::Point /*where*/) {
    handleDrag([&](CDropTarget& target) { target.DragEnter(data); });
}

void FrameEvents::OnDragOver(platform::Point /*where*/) {
    handleDrag(&CDropTarget::DragOver);
}

void FrameEvents::OnDragLeave() {
    handleDrag(&CDropTarget::DragLeave);
}

void FrameEvents::OnDrop(const platform::DragData& data, platform::Point /*where*/) {
    handleDrag([&](CDropTarget& target) { target.Drop(data); });
}

void FrameEvents::OnDestroyed() {
    m_frame.windowWasDestroyed();
}

}  // namespace VXUI
