#pragma once

#include <utility>
#include <vector>

#include "Helpers/base/Lock.h"
#include "toolkit/View.h"

namespace VXUI {

/// A view that holds others. Later children are drawn over earlier ones and are offered events first.
/// Children may come and go inside any call that the container makes to one of them.
class CViewContainer : public CView {
public:
    CViewContainer(const CRect& viewSize, CFrame* frame, CBitmap* backgroundBitmap);
    /// Runs `removeAll(true)`: the creators' references go too.
    ~CViewContainer() override;

    /// Makes a view and adds it. The creator's reference passes to the container, for `removeAll(true)` or
    /// `removeView(view, true)` to drop.
    template <class T, class... Args>
    T* emplaceView(Args&&... args) {
        Ref<T> view = MakeRef<T>(std::forward<Args>(args)...);
        addView(view);
        return view.release();
    }

    /// Adds on top and takes a reference. Null is ignored.
    virtual void addView(CView* view);
    virtual void addView(CView* view, const CRect& area, bool enableMouse);
    /// With `withForget` the creator's reference is dropped as well as the container's.
    virtual void removeView(CView* view, bool withForget);
    virtual void removeAll(bool withForget);

    virtual bool isChild(const CView* view) const;
    virtual long getNbViews() const;
    /// Null when `index` is out of range.
    virtual CView* getView(long index) const;
    /// The topmost child whose mouseable area holds `where`, be it hidden or disabled.
    virtual CView* getViewAt(const CPoint& where, bool deep) const;
    /// The same for the place of the pointer.
    virtual CView* getCurrentView() const;
    /// Moves the focus to the next view after `oldFocus` (null: from the start) that wants it.
    virtual bool advanceNextFocusView(CView* oldFocus, bool reverse);

    /// Only kept: a container paints no background.
    virtual void setBackgroundColor(CColor colour);
    virtual CColor getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundOffset(const CPoint& offset) { backgroundOffset = offset; }
    virtual const CPoint& getBackgroundOffset() const { return backgroundOffset; }

    void drawOGLOuter() override;
    void drawOGL() override;
    bool isDirty() const override;

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, long buttons) override;
    long onKeyDown(KeyCode& key) override;
    long onKeyUp(KeyCode& key) override;
    /// Goes to the view that a click would reach.
    bool onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
    void looseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;

    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;
    long notify(CView* sender, const char* message) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    using Views = std::vector<Ref<CView>>;
    using MouseHandler = void (CView::*)(CDrawContext*, CPoint&, long);
    using KeyHandler = long (CView::*)(KeyCode&);

    /// A copy of the list, bottom first, which keeps the views alive during a walk.
    Views children() const;

    /// Visits the children, bottom first, but for those that an earlier visit has removed.
    template <class Visit>
    void forEachChild(Visit visit) const {
        for (const Ref<CView>& view : children()) {
            if (view->getParentView() == this) {
                visit(*view);
            }
        }
    }

    CColor backgroundColor = kBlackCColor;
    CPoint backgroundOffset;

private:
    CPoint toLocal(const CPoint& where) const { return where - size.topLeft(); }
    Views childrenFromTop() const;
    CView* topmostAt(const CPoint& local) const;
    Ref<CView> clickTarget(const CPoint& local, long buttons) const;
    void dispatchMouse(MouseHandler handler, CDrawContext* context, const CPoint& where, long buttons);
    long dispatchKey(KeyHandler handler, KeyCode& key);
    void leaveDragView(CDrawContext* context, CDragContainer* drag, const CPoint& local);
    bool unlist(const CView* view);
    void detach(CView& view, bool withForget);

    Views m_children;
    Weak<CView> currentDragView;
    /// Guards the list alone. It is never held during a call to a view, which may take the editor's locks.
    mutable Lock lock;
};

}  // namespace VXUI
