#define FL_INTERNALS  // for Fl_X, which makes a window with a visual of our choice

#include "platform/GlWindow.h"

#include <FL/x.H>
#include <X11/cursorfont.h>

#include <array>
#include <bit>
#include <optional>
#include <utility>

#include "platform/EventLoop.h"
#include "platform/Pointer.h"
#include "platform/fltk/DragSource.h"
#include "platform/fltk/GlContext.h"
#include "platform/fltk/InputEvents.h"
#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

// In the order of CursorShape.
constexpr std::array kCursorGlyphs{XC_left_ptr, XC_watch,     XC_sb_h_double_arrow, XC_sb_v_double_arrow,
                                   XC_fleur,    XC_crosshair, XC_top_right_corner,  XC_bottom_right_corner,
                                   XC_circle,   XC_hand2};

constexpr unsigned kAnyButton = kLeftButton | kMiddleButton | kRightButton;

class NativeGlWindow final : public NativeWindow {
public:
    NativeGlWindow(WindowHandle parent, const Rect& area, std::unique_ptr<GlContext> context,
                   WindowListener& listener)
        : NativeWindow(parent, area), m_pContext(std::move(context)), m_listener(listener) {}

    ~NativeGlWindow() override {
        const bool parentIsGoing = HasOwner();
        StopTimer();
        m_pContext->Release();
        Retire();
        for (const ::Cursor cursor : m_cursors) {
            if (cursor != None) {
                XFreeCursor(fl_display, cursor);
            }
        }
        if (parentIsGoing) {
            m_listener.OnDestroyed();
        }
    }

    bool MakeCurrent() { return m_pContext->MakeCurrent(fl_xid(this)); }

    void StartTimer(uint32_t periodMs) {
        m_timer.emplace(periodMs, [this] {
            if (!IsInModalTurn()) {
                m_listener.OnTimer();
            }
        });
    }
    void StopTimer() { m_timer.reset(); }

    void SetCursor(CursorShape shape) {
        const auto index = static_cast<size_t>(shape);
        if (m_cursors[index] == None) {
            m_cursors[index] = XCreateFontCursor(fl_display, kCursorGlyphs[index]);
        }
        XDefineCursor(fl_display, fl_xid(this), m_cursors[index]);
        m_shape = shape;
        // Before a wait the event loop will not come round to send it.
        if (shape == CursorShape::Wait) {
            XFlush(fl_display);
        }
    }
    CursorShape GetCursor() const { return m_shape; }

    void AcceptDrops(bool accept) { m_bAcceptsDrops = accept; }

private:
    void show() override {
        if (!shown()) {
            Fl_X::make_xid(this, m_pContext->VisualInfo(), m_pContext->ColorMap());
        }
    }

    void flush() override {}

    int handle(int event) override {
        switch (event) {
            case FL_PUSH: return Fl_Window::handle(event) || OnPress();
            case FL_ENTER:
            case FL_MOVE: Fl_Window::handle(event); return Fl::belowmouse() != this || OnMove();
            case FL_DRAG: return OnMove();
            case FL_RELEASE: return true;
            case FL_LEAVE: return OnLeave();
            case FL_MOUSEWHEEL: return OnWheel();
            case FL_FOCUS: Fl_Window::handle(event); return true;  // an edit field comes first
            case FL_KEYDOWN:
            case FL_KEYUP: return OnKey(event == FL_KEYDOWN);
            case FL_DND_ENTER:
            case FL_DND_DRAG: return OnDragOver();
            case FL_DND_LEAVE: return OnDragLeave();
            case FL_DND_RELEASE: return m_bDragInside;  // asks for the FL_PASTE
            case FL_PASTE: return OnDrop();
            default: return Fl_Window::handle(event);
        }
    }

    bool OnPress() {
        const int buttons = EventButtons();
        // A second button during a drag would otherwise arrive as a click after it.
        const bool joinsDrag = IsHandling() && std::popcount(buttons & kAnyButton) > 1;
        if (Fl::event_button() > FL_RIGHT_MOUSE || joinsDrag) {
            return true;
        }
        if (!contains(Fl::focus())) {
            take_focus();
        }
        Post([this, where = EventPosition(), buttons] { m_listener.OnPress(where, buttons); },
             Fl::event_button() == FL_LEFT_MOUSE ? EventKind::LeftPress : EventKind::Other);
        return true;
    }

    bool OnMove() {
        m_bHovered = true;
        Post([this, where = EventPosition(), buttons = EventButtons()] { m_listener.OnMove(where, buttons); },
             EventKind::Move);
        return true;
    }

    bool OnLeave() {
        if (std::exchange(m_bHovered, false)) {  // FLTK tells it more than once
            Post([this] { m_listener.OnLeave(); });
        }
        return true;
    }

    bool OnWheel() {
        if (Fl::event_dy() == 0 || !Fl::event_inside(0, 0, w(), h())) {
            return false;
        }
        Post([this, where = EventPosition(), notches = static_cast<float>(-Fl::event_dy()),
              buttons = EventButtons()] { m_listener.OnWheel(where, notches, buttons); });
        return true;
    }

    bool OnKey(bool down) {
        const std::optional<KeyEvent> key = EventKey();
        if (key) {
            Post([this, down, event = *key] {
                down ? m_listener.OnKeyDown(event) : m_listener.OnKeyUp(event);
            });
        }
        return key.has_value();
    }

    bool OnDragOver() {
        if (!m_bAcceptsDrops) {
            return false;
        }
        m_dragPosition = EventPosition();
        if (std::exchange(m_bDragInside, true)) {
            Post([this, where = m_dragPosition] { m_listener.OnDragOver(where); });
        } else {
            m_dragData = FetchDragData();
            Post([this, where = m_dragPosition, data = m_dragData] { m_listener.OnDragEnter(data, where); });
        }
        return true;
    }

    bool OnDragLeave() {
        if (std::exchange(m_bDragInside, false)) {
            Post([this] { m_listener.OnDragLeave(); });
        }
        return true;
    }

    bool OnDrop() {
        if (!std::exchange(m_bDragInside, false)) {
            return false;
        }
        if (m_dragData == DragData()) {
            m_dragData = ParseDragData({Fl::event_text(), static_cast<size_t>(Fl::event_length())});
        }
        Post([this, where = m_dragPosition, data = m_dragData] { m_listener.OnDrop(data, where); });
        return true;
    }

    std::unique_ptr<GlContext> m_pContext;
    WindowListener& m_listener;
    std::optional<Timer> m_timer;
    std::array<::Cursor, kCursorGlyphs.size()> m_cursors{};
    CursorShape m_shape = CursorShape::Arrow;
    bool m_bHovered = false;
    bool m_bAcceptsDrops = false;
    bool m_bDragInside = false;
    Point m_dragPosition;
    DragData m_dragData;
};

NativeGlWindow* AsGl(NativeWindow* native) {
    return static_cast<NativeGlWindow*>(native);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Create(WindowHandle parent, int width, int height,
                                           const PixelFormat& format, WindowListener& listener) {
    std::unique_ptr<GlContext> context = parent ? GlContext::Create(format) : nullptr;
    if (!context) {
        return nullptr;
    }
    std::unique_ptr<GlWindow> window(new GlWindow);
    window->Adopt(new NativeGlWindow(parent, {0, 0, width, height}, std::move(context), listener));
    window->SetCursor(CursorShape::Arrow);
    return window;
}

bool GlWindow::MakeCurrent() {
    return IsWindowThread() && Native() && AsGl(Native())->MakeCurrent();
}

void GlWindow::SwapBuffers() {
    if (IsWindowThread() && Native()) {
        glXSwapBuffers(fl_display, fl_xid(Native()));
    }
}

void GlWindow::StartTimer(uint32_t periodMs) {
    if (Native()) {
        AsGl(Native())->StartTimer(periodMs);
    }
}

void GlWindow::StopTimer() {
    if (Native()) {
        AsGl(Native())->StopTimer();
    }
}

void GlWindow::SetCursor(CursorShape shape) {
    if (Native()) {
        AsGl(Native())->SetCursor(shape);
    }
}

CursorShape GlWindow::GetCursor() const {
    return Native() ? AsGl(Native())->GetCursor() : CursorShape::Arrow;
}

void GlWindow::AcceptDrops(bool accept) {
    if (Native()) {
        AsGl(Native())->AcceptDrops(accept);
    }
}

}  // namespace platform
