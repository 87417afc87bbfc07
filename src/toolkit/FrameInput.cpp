#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"
#include "toolkit/MouseMoveAwayHook.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

bool LiesWithin(const CView* view, const CView& ancestor) {
    while (view != nullptr && view != &ancestor) {
        view = view->getParentView();
    }
    return view != nullptr;
}

void RedrawFocusMark(CView* view) {
    if (view != nullptr && view->wantsFocus()) {
        view->setDirty(true);
    }
}

}  // namespace

CFrame::HandlerScope::HandlerScope(CFrame* frame) : m_pFrame(frame) {
    if (m_pFrame != nullptr) {
        ++m_pFrame->m_nRunningHandlers;
    }
}

CFrame::HandlerScope::~HandlerScope() {
    if (m_pFrame != nullptr) {
        --m_pFrame->m_nRunningHandlers;
    }
}

void CFrame::mouse(CDrawContext* context, CPoint& where, long buttons) {
    const HandlerScope handling(this);
    setFocusView(nullptr);  // every click ends an edit in progress
    if (!offerToModalView(&CView::mouse, context, where, buttons)) {
        CViewContainer::mouse(context, where, buttons);
    }
}

void CFrame::mouseMove(CDrawContext* context, CPoint& where, long buttons) {
    const HandlerScope handling(this);
    if (!offerToModalView(&CView::mouseMove, context, where, buttons)) {
        CViewContainer::mouseMove(context, where, buttons);
    }
}

void CFrame::hover(CDrawContext* context, CPoint& where, long buttons) {
    const HandlerScope handling(this);
    m_cursor = CursorKind::Default;  // shown only afterwards, or the cursor would flicker over a control
    CursorKind chosen{};
    CMouseMoveAwayHook::TrackMove(context, [&] {
        mouseMove(context, where, buttons);
        chosen = m_cursor;
    });
    setCursor(chosen);  // the view under the mouse decides, not the one that was left
}

bool CFrame::offerToModalView(MouseHandler handler, CDrawContext* context, CPoint& where, long buttons) {
    const Ref<CView> modal = modalView.get();
    if (modal == nullptr) {
        return false;
    }
    buttons = ResolveButtons(context, buttons);
    if (modal->hitTest(where, buttons)) {
        (modal.get()->*handler)(context, where, buttons);
    }
    return true;
}

long CFrame::offerKey(KeyHandler handler, KeyCode& key) {
    const auto offer = [&](const Ref<CView>& view) {
        return view != nullptr ? (view.get()->*handler)(key) : kKeyNotHandled;
    };
    const long result = offer(focusView.get());
    return result != kKeyNotHandled ? result : offer(modalView.get());
}

long CFrame::onKeyDown(KeyCode& key) {
    const HandlerScope handling(this);
    const long result = offerKey(&CView::onKeyDown, key);
    if (result != kKeyNotHandled || key.virt != KeyCode::kTab) {
        return result;
    }
    const bool backwards = (key.modifier & KeyCode::kShift) != 0;
    return advanceNextFocusView(focusView, backwards) ? kKeyHandled : kKeyNotHandled;
}

long CFrame::onKeyUp(KeyCode& key) {
    const HandlerScope handling(this);
    return offerKey(&CView::onKeyUp, key);
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) {
    const HandlerScope handling(this);
    const Ref<CDrawContext> used = context != nullptr ? Ref(context) : makeDrawContext();
    if (const Ref<CView> modal = modalView.get()) {
        return modal->onWheel(used, where, axis, distance);
    }
    return CViewContainer::onWheel(used, where, axis, distance);
}

bool CFrame::setModalView(CView* view) {
    modalView = view;
    return true;
}

void CFrame::setFocusView(CView* view) {
    const Ref<CView> previous = std::exchange(focusView, view).get();
    RedrawFocusMark(view);
    if (previous != nullptr) {
        previous->looseFocus(nullptr);
        RedrawFocusMark(previous);
    }
}

void CFrame::releaseView(const CView& view) {
    for (Weak<CView>* held : {&focusView, &modalView}) {
        if (LiesWithin(*held, view)) {
            *held = nullptr;
        }
    }
}

bool CFrame::advanceNextFocusView(CView* oldFocus, bool reverse) {
    if (modalView != nullptr) {
        return false;
    }
    CView* const start = oldFocus != nullptr ? oldFocus : focusView.get();
    if (start == nullptr) {
        return CViewContainer::advanceNextFocusView(nullptr, reverse);
    }
    if (isChild(start)) {
        const bool moved = CViewContainer::advanceNextFocusView(start, reverse);
        if (!moved) {
            setFocusView(nullptr);
        }
        return moved;
    }
    for (CView* view = start; auto* parent = dynamic_cast<CViewContainer*>(view->getParentView());
         view = parent) {
        if (parent->advanceNextFocusView(view, reverse)) {
            return true;
        }
    }
    return false;
}

CView* CFrame::getCurrentView() const {
    return modalView != nullptr ? modalView.get() : CViewContainer::getCurrentView();
}

}  // namespace VXUI
