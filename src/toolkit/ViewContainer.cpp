#include "toolkit/ViewContainer.h"

#include <algorithm>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"
#include "toolkit/GlScopes.h"

VX_SOURCE_STAMP();

namespace VXUI {

CViewContainer::CViewContainer(const CRect& viewSize, CFrame* frame, CBitmap* backgroundBitmap)
    : CView(viewSize) {
    parentFrame = frame;
    CView::setBackground(backgroundBitmap);
}

CViewContainer::~CViewContainer() {
    CViewContainer::removeAll(true);
}

void CViewContainer::addView(CView* view) {
    if (view == nullptr) {
        return;
    }
    view->parentFrame = parentFrame;
    view->parentView = this;
    {
        const ScopedLock held(&lock);
        m_children.emplace_back(view);
    }
    view->attached(this);
    view->setDirty(true);
}

void CViewContainer::addView(CView* view, const CRect& area, bool enableMouse) {
    if (view != nullptr) {
        view->setMouseEnabled(enableMouse);
        view->setMouseableArea(area);
        addView(view);
    }
}

void CViewContainer::removeView(CView* view, bool withForget) {
    if (view == nullptr) {
        return;
    }
    const Ref<CView> kept(view);
    if (parentFrame != nullptr && parentFrame->getFocusView() == view) {
        parentFrame->setFocusView(nullptr);
    }
    if (unlist(view)) {
        detach(*view, withForget);
    }
}

void CViewContainer::removeAll(bool withForget) {
    for (Ref<CView>& view : children()) {
        if (unlist(view)) {
            detach(*view, withForget);
        }
        view = nullptr;
    }
}

bool CViewContainer::unlist(const CView* view) {
    const ScopedLock held(&lock);
    return std::erase(m_children, view) > 0;
}

void CViewContainer::detach(CView& view, bool withForget) {
    if (parentFrame != nullptr) {
        parentFrame->releaseView(view);
    }
    if (currentDragView == &view) {
        currentDragView = nullptr;
    }
    view.parentView = nullptr;
    Guarded([&] { view.removed(this); });
    if (withForget) {
        view.forget();
    }
}

CViewContainer::Views CViewContainer::children() const {
    const ScopedLock held(&lock);
    return m_children;
}

bool CViewContainer::isChild(const CView* view) const {
    const ScopedLock held(&lock);
    return std::find(m_children.begin(), m_children.end(), view) != m_children.end();
}

long CViewContainer::getNbViews() const {
    const ScopedLock held(&lock);
    return std::ssize(m_children);
}

CView* CViewContainer::getView(long index) const {
    const ScopedLock held(&lock);
    return index >= 0 && index < std::ssize(m_children) ? m_children[index].get() : nullptr;
}

CView* CViewContainer::topmostAt(const CPoint& local) const {
    for (const Ref<CView>& view : childrenFromTop()) {
        if (local.isInside(view->getMouseableArea())) {
            return view;
        }
    }
    return nullptr;
}

CViewContainer::Views CViewContainer::childrenFromTop() const {
    Views views = children();
    std::reverse(views.begin(), views.end());
    return views;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
    if (parentFrame == nullptr) {
        return nullptr;
    }
    CView* view = topmostAt(toLocal(where));
    const auto* container = dynamic_cast<const CViewContainer*>(view);
    return deep && container != nullptr ? container->getViewAt(toLocal(where), true) : view;
}

CView* CViewContainer::getCurrentView() const {
    if (parentFrame == nullptr) {
        return nullptr;
    }
    CPoint where;
    parentFrame->getCurrentLocation(where);
    return topmostAt(frameToLocal(where));
}

bool CViewContainer::advanceNextFocusView(CView* oldFocus, bool reverse) {
    if (parentFrame == nullptr) {
        return false;
    }
    bool passed = oldFocus == nullptr;
    for (const Ref<CView>& view : reverse ? childrenFromTop() : children()) {
        if (!passed) {
            passed = view == oldFocus;
            continue;
        }
        if (view->wantsFocus()) {
            parentFrame->setFocusView(view);
            return true;
        }
        auto* container = dynamic_cast<CViewContainer*>(view.get());
        if (container != nullptr && container->advanceNextFocusView(nullptr, reverse)) {
            return true;
        }
    }
    return false;
}

void CViewContainer::setBackgroundColor(CColor colour) {
    backgroundColor = colour;
    setDirty(true);
}

void CViewContainer::drawOGLOuter() {
    drawOGL();
    setDirty(false);
}

void CViewContainer::drawOGL() {
    const ScopedOrigin origin(size.topLeft());
    forEachChild([](CView& view) { view.drawOGLOuter(); });
}

bool CViewContainer::isDirty() const {
    const auto showsChange = [this](const Ref<CView>& view) {
        CRect visible = view->getViewSize();
        visible.bound({0, 0, size.width(), size.height()});
        return view->isDirty() && !visible.isEmpty();
    };
    return CView::isDirty() || std::ranges::any_of(children(), showsChange);
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const {
    point = toLocal(point);
    return CView::frameToLocal(point);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const {
    point = point + size.topLeft();
    return CView::localToFrame(point);
}

long CViewContainer::notify(CView* /*sender*/, const char* message) {
    return message == kMsgCheckIfViewContainer ? 1 : 0;
}

bool CViewContainer::isTypeOf(std::string_view name) const {
    return name == "CViewContainer" || CView::isTypeOf(name);
}

}  // namespace VXUI
