#include "toolkit/MouseMoveAwayHook.h"

#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/View.h"

VX_SOURCE_STAMP();

namespace {

CMouseMoveAwayHook* g_pCurrentHook = nullptr;
CMouseMoveAwayHook* g_pHookSetAside = nullptr;  // across a call that may destroy it

}  // namespace

CMouseMoveAwayHook::~CMouseMoveAwayHook() {
    for (CMouseMoveAwayHook** hook : {&g_pCurrentHook, &g_pHookSetAside}) {
        if (*hook == this) {
            *hook = nullptr;
        }
    }
}

void CMouseMoveAwayHook::MakeCurrentHook() {
    g_pCurrentHook = this;
}

void CMouseMoveAwayHook::HookMouseMove(VXUI::CView* view, VXUI::CursorKind cursor, bool makeCurrent) {
    if (view == nullptr) {
        return;
    }
    SetViewCursor(view, cursor);
    if (makeCurrent) {
        MakeCurrentHook();
    }
}

CMouseMoveAwayHook* CMouseMoveAwayHook::Current() {
    return g_pCurrentHook;
}

void CMouseMoveAwayHook::TrackMove(VXUI::CDrawContext* context, const std::function<void()>& dispatch) {
    g_pHookSetAside = std::exchange(g_pCurrentHook, nullptr);
    dispatch();
    CMouseMoveAwayHook* previous = std::exchange(g_pHookSetAside, g_pCurrentHook);
    if (previous != nullptr && previous != g_pCurrentHook) {
        previous->MouseMovedAway(context);
    }
    if (CMouseMoveAwayHook* hovered = std::exchange(g_pHookSetAside, nullptr)) {
        g_pCurrentHook = hovered;
    }
}
