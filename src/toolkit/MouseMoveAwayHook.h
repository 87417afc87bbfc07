#pragma once

#include <functional>

#include "toolkit/Input.h"

namespace VXUI {
class CDrawContext;
class CView;
}  // namespace VXUI

/// Tells a hovered control that the mouse has left it. The control claims the one hook of the process in
/// every `mouseMove`; after the first move in which it does not, it gets `MouseMovedAway`. Window thread
/// only.
class CMouseMoveAwayHook {
public:
    CMouseMoveAwayHook() = default;
    virtual ~CMouseMoveAwayHook();
    CMouseMoveAwayHook(const CMouseMoveAwayHook&) = delete;
    CMouseMoveAwayHook& operator=(const CMouseMoveAwayHook&) = delete;

    virtual void MakeCurrentHook();
    virtual void MouseMovedAway(VXUI::CDrawContext* /*context*/) {}
    /// For a view's `mouseMove`: sets the cursor and, with `makeCurrent`, claims the hook.
    virtual void HookMouseMove(VXUI::CView* view, VXUI::CursorKind cursor, bool makeCurrent);

    /// Null when nothing is hovered.
    static CMouseMoveAwayHook* Current();
    /// The frame's side: runs `dispatch`, and then tells the hook that was not claimed again. That one may
    /// answer by claiming it, but not away from a control that is under the mouse.
    static void TrackMove(VXUI::CDrawContext* context, const std::function<void()>& dispatch);
};
