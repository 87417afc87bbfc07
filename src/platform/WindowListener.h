#pragma once

#include "platform/Coordinates.h"
#include "platform/DragData.h"

namespace platform {

/// Besides characters, the keys that move the focus or a value.
enum class Key { Character, Tab, Left, Right, Up, Down };

struct KeyEvent {
    Key key = Key::Character;
    char character = 0;  ///< for `Key::Character`: ASCII, as on the key without Shift
    int modifiers = 0;   ///< `kShift`, `kControl`, `kAlt`
};

/// Hears what happens to a `GlWindow`. Positions are in the window's pixels; `buttons` is the set of
/// Pointer.h as it was at the event, which a quick click has already left when the handler runs. Any handler
/// may destroy the window. None may throw.
class WindowListener {
public:
    virtual void OnTimer() {}

    /// Each press of a double click is a press.
    virtual void OnPress(Point /*where*/, int /*buttons*/) {}
    virtual void OnMove(Point /*where*/, int /*buttons*/) {}
    virtual void OnLeave() {}
    /// `notches` is positive away from the user.
    virtual void OnWheel(Point /*where*/, float /*notches*/, int /*buttons*/) {}

    virtual void OnKeyDown(const KeyEvent& /*event*/) {}
    virtual void OnKeyUp(const KeyEvent& /*event*/) {}

    /// A drag enters, moves, and then either leaves or drops. Some programs give their data only with the
    /// drop; it is empty on entering then.
    virtual void OnDragEnter(const DragData& /*data*/, Point /*where*/) {}
    virtual void OnDragOver(Point /*where*/) {}
    virtual void OnDragLeave() {}
    virtual void OnDrop(const DragData& /*data*/, Point /*where*/) {}

    /// The parent has been destroyed, and the window and its context with it. Nothing more is heard.
    virtual void OnDestroyed() {}

protected:
    ~WindowListener() = default;
};

}  // namespace platform
