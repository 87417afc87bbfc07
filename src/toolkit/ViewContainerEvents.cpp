#include "Helpers/base/SourceStamp.h"
#include "toolkit/ViewContainer.h"

VX_SOURCE_STAMP();

namespace VXUI {

Ref<CView> CViewContainer::clickTarget(const CPoint& local, long buttons) const {
    for (const Ref<CView>& view : childrenFromTop()) {
        if (view->getMouseEnabled() && view->hitTest(local, buttons)) {
            return view;
        }
    }
    return nullptr;
}

void CViewContainer::dispatchMouse(MouseHandler handler, CDrawContext* context, const CPoint& where,
                                   long buttons) {
    CPoint local = toLocal(where);
    buttons = ResolveButtons(context, buttons);
    if (const Ref<CView> target = clickTarget(local, buttons)) {
        (target.get()->*handler)(context, local, buttons);
    }
}

void CViewContainer::mouse(CDrawContext* context, CPoint& where, long buttons) {
    dispatchMouse(&CView::mouse, context, where, buttons);
}

void CViewContainer::mouseMove(CDrawContext* context, CPoint& where, long buttons) {
    dispatchMouse(&CView::mouseMove, context, where, buttons);
}

long CViewContainer::dispatchKey(KeyHandler handler, KeyCode& key) {
    for (const Ref<CView>& view : childrenFromTop()) {
        const long result = view->getParentView() == this ? (view.get()->*handler)(key) : kKeyNotHandled;
        if (result != kKeyNotHandled) {
            return result;
        }
    }
    return kKeyNotHandled;
}

long CViewContainer::onKeyDown(KeyCode& key) {
    return dispatchKey(&CView::onKeyDown, key);
}

long CViewContainer::onKeyUp(KeyCode& key) {
    return dispatchKey(&CView::onKeyUp, key);
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) {
    const Ref<CView> target = parentFrame != nullptr ? clickTarget(toLocal(where), kLeftButton) : nullptr;
    const ScopedContextOffset inside(context, size.topLeft());
    return target != nullptr && target->onWheel(context, toLocal(where), axis, distance);
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    return onWheel(context, where, kVerticalWheelAxis, distance);
}

void CViewContainer::leaveDragView(CDrawContext* context, CDragContainer* drag, const CPoint& local) {
    if (const Ref<CView> left = std::exchange(currentDragView, nullptr).get()) {
        left->onDragLeave(context, drag, local);
    }
}

void CViewContainer::onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    const ScopedContextOffset inside(context, size.topLeft());
    leaveDragView(context, drag, toLocal(where));
    if (const Ref<CView> entered = getViewAt(where, false)) {
        currentDragView = entered.get();
        entered->onDragEnter(context, drag, toLocal(where));
    }
}

void CViewContainer::onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    const Ref<CView> view = getViewAt(where, false);
    if (view != currentDragView) {
        CViewContainer::onDragEnter(context, drag, where);
    } else if (view != nullptr) {
        const ScopedContextOffset inside(context, size.topLeft());
        view->onDragMove(context, drag, toLocal(where));
    }
}

void CViewContainer::onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    const ScopedContextOffset inside(context, size.topLeft());
    leaveDragView(context, drag, toLocal(where));
}

bool CViewContainer::onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    const ScopedContextOffset inside(context, size.topLeft());
    if (getViewAt(where, false) != currentDragView) {
        leaveDragView(context, drag, toLocal(where));
    }
    const Ref<CView> view = getViewAt(where, false);
    currentDragView = view.get();
    const bool taken = view != nullptr && view->onDrop(context, drag, toLocal(where));
    leaveDragView(context, drag, toLocal(where));
    return taken;
}

void CViewContainer::looseFocus(CDrawContext* context) {
    forEachChild([context](CView& view) { view.looseFocus(context); });
}

void CViewContainer::takeFocus(CDrawContext* context) {
    forEachChild([context](CView& view) { view.takeFocus(context); });
}

}  // namespace VXUI
