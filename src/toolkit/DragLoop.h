#pragma once

#include <cstdint>

#include "toolkit/View.h"

namespace VXUI {

/// Follows the mouse from inside a view's `mouse` handler until the button is released:
///
///     for (DragLoop drag(this, context); drag.next();) {
///         moveHandleTo(drag.where());
///     }
///
/// Between two passes it runs the view's `doIdleStuff`, so that drawing goes on, and sleeps out the rest of
/// the tick. It also ends when the view is removed or the window closes.
class DragLoop {
public:
    /// The drag lasts while any of `heldButtons` is down.
    DragLoop(CView* view, CDrawContext* context, long heldButtons = kLeftButton);

    /// Reads the mouse again; false when the drag is over. The first call does not wait.
    bool next();

    /// The pointer in the coordinates of the view's rectangle; after the end, where it was released.
    CPoint where() const { return m_where; }
    long buttons() const { return m_nButtons; }

private:
    void finishPass();

    Ref<CView> m_pView;
    CDrawContext* m_pContext;
    long m_nHeldButtons;
    CPoint m_where;
    long m_nButtons = 0;
    bool m_bStarted = false;
    uint32_t m_nPassStart = 0;
};

}  // namespace VXUI
