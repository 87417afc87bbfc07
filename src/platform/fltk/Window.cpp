#include "platform/Window.h"

#include <FL/x.H>

#include <string>

#include "platform/EventLoop.h"
#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

class TopLevelWindow final : public NativeWindow {
public:
    TopLevelWindow(std::string_view title, int width, int height, std::function<void()> onCloseRequest)
        : NativeWindow(width, height), m_onCloseRequest(std::move(onCloseRequest)) {
        copy_label(std::string(title).c_str());
        callback([](Fl_Widget* self) { static_cast<TopLevelWindow*>(self)->OnCallback(); });
    }

private:
    void OnCallback() {
        // FLTK also calls back for the Escape key.
        if (Fl::event() == FL_CLOSE && m_onCloseRequest) {
            Post(m_onCloseRequest);
        }
    }

    std::function<void()> m_onCloseRequest;
};

bool AnotherProgramHasKeyboard() {
    ::Window focus = None;
    int revertTo = 0;
    XGetInputFocus(fl_display, &focus, &revertTo);
    return focus != None && focus != PointerRoot && !fl_find(focus);
}

}  // namespace

std::unique_ptr<Window> Window::CreateTopLevel(std::string_view title, int width, int height,
                                               std::function<void()> onCloseRequest) {
    if (!HasDisplay()) {
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window);
    window->Adopt(new TopLevelWindow(title, width, height, std::move(onCloseRequest)));
    return window;
}

std::unique_ptr<Window> Window::CreateChild(WindowHandle parent, const Rect& area) {
    if (!parent) {
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window);
    window->Adopt(new NativeWindow(parent, area));
    return window;
}

Window::~Window() {
    if (m_pNative) {
        m_pNative->SetOwnerLink(nullptr);
        delete m_pNative;
        XFlush(fl_display);
    }
}

void Window::Adopt(NativeWindow* native) {
    m_pNative = native;
    native->SetOwnerLink(&m_pNative);
    native->show();
    XSync(fl_display, False);
}

WindowHandle Window::Handle() const {
    return static_cast<Fl_Window*>(m_pNative);
}

WindowHandle ParentOf(WindowHandle window) {
    return window ? FltkWindow(window)->window() : nullptr;
}

Rect ScreenRectOf(WindowHandle window) {
    if (!window) {
        return {};
    }
    const Fl_Window* native = FltkWindow(window);
    Rect area{0, 0, native->w(), native->h()};
    ::Window child = None;
    XTranslateCoordinates(fl_display, fl_xid(native), RootWindow(fl_display, fl_screen), 0, 0, &area.x,
                          &area.y, &child);
    return area;
}

void ResizeWindow(WindowHandle window, int width, int height) {
    if (window) {
        FltkWindow(window)->size(width, height);
        XSync(fl_display, False);
    }
}

void TakeKeyboard(Fl_Window& window) {
    const ::Window top = fl_xid(window.top_window());
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(fl_display, top, &attributes) && attributes.map_state == IsViewable) {
        XSetInputFocus(fl_display, top, RevertToPointerRoot, CurrentTime);
        XSync(fl_display, False);
    }
}

void ActivateWindow(WindowHandle window) {
    if (!window || AnotherProgramHasKeyboard()) {
        return;
    }
    Fl_Window& native = *FltkWindow(window);
    TakeKeyboard(native);
    if (!native.contains(Fl::focus())) {
        native.take_focus();
    }
}

}  // namespace platform
