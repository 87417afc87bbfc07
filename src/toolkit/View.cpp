#include "toolkit/View.h"

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace VXUI {

const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";

void CView::drawOGLOuter() {
    Guarded([this] {
        drawOGL();
        setDirty(false);
    });
}

void CView::drawOGLRect(CRect rect) {
    if (rect == CRect{}) {
        rect = size;
    }
    constexpr GLfloat kLightMagenta[] = {1.0f, 0.5f, 1.0f, 0.5f};
    constexpr GLfloat kDarkMagenta[] = {0.5f, 0.0f, 0.5f, 0.5f};
    glColor4fv(kLightMagenta);
    glRect(rect);
    glColor4fv(kDarkMagenta);
    glRect(rect.insetBy(1));
}

void CView::doIdleStuff() {
    if (parentFrame != nullptr) {
        parentFrame->doIdleStuff();
    }
}

void CView::setHidden(bool hide) {
    if (hidden.exchange(hide) != hide) {
        setDirty(true);
    }
}

void CView::setHiddenDisabled(bool hide) {
    setHidden(hide);
    setMouseEnabled(!hide);
}

bool CView::checkUpdate(const CRect& rect) const {
    return rect.right >= size.left && rect.left <= size.right && rect.bottom >= size.top &&
           rect.top <= size.bottom;
}

void CView::setBackground(CBitmap* bitmap) {
    background = bitmap;
    setDirty(true);
}

bool CView::onWheel(CDrawContext* context, const CPoint& where, long /*axis*/, float distance) {
    return onWheel(context, where, distance);
}

void CView::setViewSize(const CRect& rect) {
    size = rect;
    setDirty(true);
}

void CView::getMouseLocation(CDrawContext* context, CPoint& where) const {
    if (context == nullptr) {
        return;
    }
    context->getMouseLocation(where);
    if (parentView != nullptr) {
        // Some events have moved the context on their way here and some have not: start from the window.
        where = where + context->offset;
        parentView->frameToLocal(where);
    }
}

CPoint& CView::frameToLocal(CPoint& point) const {
    return parentView != nullptr ? parentView->frameToLocal(point) : point;
}

CPoint& CView::localToFrame(CPoint& point) const {
    return parentView != nullptr ? parentView->localToFrame(point) : point;
}

AEffGUIEditor* CView::getEditor() const {
    return parentFrame != nullptr ? parentFrame->getEditor() : nullptr;
}

void SetViewCursor(const CView* view, CursorKind kind) {
    if (CFrame* frame = view->getFrame()) {
        frame->setCursor(kind);
    }
}

}  // namespace VXUI
