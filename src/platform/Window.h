#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/Coordinates.h"

namespace platform {

/// Names a window, also across the boundary between host and plug-in. Valid until that window is destroyed.
using WindowHandle = void*;

class NativeWindow;

/// A window on the screen. It may be destroyed at any time, also from inside its own callbacks. It takes its
/// children off the screen with it: their objects stay valid, and do nothing from then on.
class Window {
public:
    /// A black window with a title bar, which the user cannot resize. `onCloseRequest` runs when the user
    /// asks to close it, possibly in the middle of a drag. Null without a display.
    static std::unique_ptr<Window> CreateTopLevel(std::string_view title, int width, int height,
                                                  std::function<void()> onCloseRequest);

    /// A black window at `area` of `parent`. Null without a parent.
    static std::unique_ptr<Window> CreateChild(WindowHandle parent, const Rect& area);

    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Null once the parent has been destroyed.
    WindowHandle Handle() const;

protected:
    Window() = default;
    void Adopt(NativeWindow* native);
    NativeWindow* Native() const { return m_pNative; }

private:
    NativeWindow* m_pNative = nullptr;  // cleared by the native window when it goes
};

// These take a null handle too, and then answer nothing and do nothing.

/// Null for a top-level window, the only kind that has a title bar.
WindowHandle ParentOf(WindowHandle window);

/// Where the window's inside lies on the screen.
Rect ScreenRectOf(WindowHandle window);

/// Keeps the top-left corner, and the sizes of parent and children.
void ResizeWindow(WindowHandle window, int width, int height);

/// Sends the keyboard to the window, but does not take it from another program.
void ActivateWindow(WindowHandle window);

}  // namespace platform
