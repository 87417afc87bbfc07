#pragma once

#include <atomic>
#include <string_view>

#include "Helpers/base/Color.h"
#include "Helpers/base/Geometry.h"
#include "sdk/AEffEditor.h"
#include "toolkit/Bitmap.h"
#include "toolkit/DrawContext.h"
#include "toolkit/Input.h"
#include "toolkit/ReferenceCounter.h"

class AEffGUIEditor;

namespace VXUI {

class CDragContainer;
class CFrame;

/// A container answers this message with 1. Receivers compare the pointer, not the text.
extern const char* const kMsgCheckIfViewContainer;

/// A rectangle of the editor window that draws itself through OpenGL on every tick and takes events from its
/// container. Its rectangle and all event points are in that container's coordinates.
///
/// Views belong to the window's thread; only the hidden and dirty flags may be touched from another.
class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& viewSize) : size(viewSize), mouseableArea(viewSize) {}

    /// Draws and clears the dirty flag. A view that throws stays dirty, and the frame goes on.
    virtual void drawOGLOuter();
    virtual void drawOGL() { drawOGLRect({}); }
    /// The magenta placeholder of a view that has no drawing of its own. All zeros stand for `size`.
    virtual void drawOGLRect(CRect rect);
    /// Runs the frame's tick, so that drawing goes on while a handler holds the thread.
    virtual void doIdleStuff();

    virtual bool isHidden() const { return hidden; }
    virtual void setHidden(bool hide);
    virtual void setHiddenDisabled(bool hide);
    /// Tells only that something changed: every view is drawn on every tick.
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool isDirty) { dirty = isDirty; }
    /// Whether `rect` touches this view, edges included.
    virtual bool checkUpdate(const CRect& rect) const;

    virtual void setBackground(CBitmap* bitmap);
    virtual CBitmap* getBackground() const { return background; }
    virtual void setTransparency(bool transparent) { transparency = transparent; }
    virtual bool getTransparency() const { return transparency; }

    /// A button went down. The view stays alive until the handler returns, whatever it causes.
    virtual void mouse(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {}
    virtual void mouseMove(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {}
    virtual long onKeyDown(KeyCode& /*key*/) { return kKeyNotHandled; }
    virtual long onKeyUp(KeyCode& /*key*/) { return kKeyNotHandled; }
    /// `distance` is in notches, positive away from the user.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, long axis, float distance);
    virtual bool onWheel(CDrawContext* /*context*/, const CPoint& /*where*/, float /*distance*/) {
        return false;
    }

    virtual bool onDrop(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {
        return false;
    }
    virtual void onDragEnter(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}
    virtual void onDragLeave(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}
    virtual void onDragMove(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}

    /// The context may be null.
    virtual void looseFocus(CDrawContext* /*context*/) {}
    virtual void takeFocus(CDrawContext* /*context*/) {}
    virtual bool wantsFocus() const { return focusWanted; }
    virtual void setWantsFocus(bool wanted) { focusWanted = wanted; }

    virtual void setMouseEnabled(bool enabled) { mouseEnabled = enabled; }
    virtual bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setMouseableArea(const CRect& area) { mouseableArea = area; }
    const CRect& getMouseableArea() const { return mouseableArea; }
    CRect& getMouseableArea(CRect& out) const { return out = mouseableArea; }
    virtual bool hitTest(const CPoint& where, long /*buttons*/) const {
        return where.isInside(mouseableArea);
    }

    /// Leaves the mouseable area as it is.
    virtual void setViewSize(const CRect& rect);
    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& out) const { return out = size; }

    /// The pointer in the coordinates of `size`. Nothing happens without a context.
    virtual void getMouseLocation(CDrawContext* context, CPoint& where) const;
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;

    virtual bool attached(CView* /*parent*/) { return true; }
    virtual bool removed(CView* /*parent*/) { return true; }
    /// Whether the view hangs in an open frame. A handler asks this after anything that may have closed the
    /// window or rebuilt the views (`doIdleStuff`, a popup), before it calls its listener again.
    virtual bool isAttached() const { return parentView != nullptr && parentView->isAttached(); }
    CFrame* getFrame() const { return parentFrame; }
    CView* getParentView() const { return parentView; }
    virtual AEffGUIEditor* getEditor() const;

    virtual long notify(CView* /*sender*/, const char* /*message*/) { return 0; }
    /// Every class answers to its own name and to those of its bases.
    virtual bool isTypeOf(std::string_view name) const { return name == "CView"; }

protected:
    friend class CViewContainer;

    std::atomic<bool> hidden{false};  // also written by the audio thread's display feed
    std::atomic<bool> dirty{false};   // likewise
    CRect size;
    CRect mouseableArea;
    Weak<CFrame> parentFrame;  ///< outlasts removal, so that a running edit can still be ended
    Weak<CView> parentView;
    bool mouseEnabled = true;
    bool transparency = false;
    bool focusWanted = false;
    Ref<CBitmap> background;
};

/// Sets the cursor of the view's frame, when it has one.
void SetViewCursor(const CView* view, CursorKind kind);

}  // namespace VXUI
