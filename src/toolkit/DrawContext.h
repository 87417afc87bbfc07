#pragma once

#include "Helpers/base/Geometry.h"
#include "toolkit/Input.h"
#include "toolkit/ReferenceCounter.h"

namespace VXUI {

class CFrame;

/// Travels with an event: it tells where the window and the current container lie, and reads the mouse.
/// It holds no drawing state; all drawing is OpenGL's.
class CDrawContext : public CReferenceCounter {
public:
    /// Without a frame, positions are the screen's.
    explicit CDrawContext(CFrame* owner);

    CFrame* getFrame() const { return frame; }

    /// The buttons and modifiers held right now; none once the frame has closed, which ends every drag.
    long getMouseButtons() const;
    /// The pointer relative to `offsetScreen`. Views use their own `getMouseLocation`.
    void getMouseLocation(CPoint& where) const;

    /// After a click: whether a second one follows in time and in the same place. It swallows that click.
    bool waitDoubleClick() const;
    /// With the left button down: whether the pointer moves off before it is released. Drawing goes on.
    bool waitDrag();

    CPoint offsetScreen;  ///< the current container's origin on the screen
    CPoint offset;        ///< the same in the window

private:
    bool hasClosed() const;

    Weak<CFrame> frame;
    bool m_bHasFrame;
};

/// `buttons` or, for `kReadButtons`, the ones held right now: none without a context.
long ResolveButtons(const CDrawContext* context, long buttons);

/// Moves both origins of a context, which may be null, for one scope.
class [[nodiscard]] ScopedContextOffset {
public:
    ScopedContextOffset(CDrawContext* context, CPoint by);
    ~ScopedContextOffset();
    ScopedContextOffset(const ScopedContextOffset&) = delete;
    ScopedContextOffset& operator=(const ScopedContextOffset&) = delete;

private:
    void moveBy(CPoint distance);

    CDrawContext* m_pContext;
    CPoint m_distance;
};

}  // namespace VXUI
