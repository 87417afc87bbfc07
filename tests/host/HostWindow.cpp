#include "host/HostWindow.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>
#include <thread>

namespace {

using Connection = std::unique_ptr<Display, int (*)(Display*)>;

Connection Connect() {
    return {XOpenDisplay(nullptr), XCloseDisplay};
}

bool IsHostWindow(Display* display, Window window) {
    char* title = nullptr;
    XFetchName(display, window, &title);
    const std::unique_ptr<char, int (*)(void*)> owned(title, XFree);
    XWindowAttributes attributes{};
    return title && std::string(title) == "VEXMO Tarvelline3" &&
           XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

Window FindHostWindow(Display* display) {
    Window ignored = 0;
    Window* windows = nullptr;
    unsigned count = 0;
    XGrabServer(display);  // so that no window goes while it is looked at
    XQueryTree(display, DefaultRootWindow(display), &ignored, &ignored, &windows, &count);
    Window found = 0;
    for (const Window window : std::span(windows, count)) {
        found = IsHostWindow(display, window) ? window : found;
    }
    XFree(windows);
    XUngrabServer(display);
    XFlush(display);
    return found;
}

}  // namespace

unsigned long WaitForHostWindow(HostProcess& host) {
    const Connection display = Connect();
    while (!host.HasEnded()) {
        if (const Window window = FindHostWindow(display.get())) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the host has ended: " + host.Wait().err);
}

void AskToClose(unsigned long window) {
    const Connection display = Connect();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    XSendEvent(display.get(), window, False, NoEventMask, &event);
}
