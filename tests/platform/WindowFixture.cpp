#include "WindowFixture.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/Xfixes.h>

#include <numeric>

namespace {

// A second client of the server.
struct OtherProgram {
    OtherProgram() {
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~OtherProgram() { XCloseDisplay(display); }

    Atom Name(const char* name) const { return XInternAtom(display, name, False); }

    Display* display = XOpenDisplay(nullptr);
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 1200, 950, 10, 10, 0, 0, 0);
};

OtherProgram& Other() {
    static OtherProgram program;
    return program;
}

}  // namespace

void ResetTheServersInput() {
    XSetInputFocus(fl_display, PointerRoot, RevertToPointerRoot, CurrentTime);
    SwapMouseButtons(false);
}

void RequestClose(platform::WindowHandle window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(static_cast<Fl_Window*>(window));
    event.xclient.message_type = Other().Name("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Other().Name("WM_DELETE_WINDOW"));
    XSendEvent(Other().display, event.xclient.window, False, NoEventMask, &event);
    XSync(Other().display, False);
}

void SwapMouseButtons(bool swapped) {
    constexpr int kMaxButtons = 256;
    unsigned char map[kMaxButtons] = {};
    const int count = XGetPointerMapping(fl_display, map, kMaxButtons);
    std::iota(map, map + count, 1);
    if (swapped) {
        std::swap(map[0], map[2]);
    }
    XSetPointerMapping(fl_display, map, count);
    XSync(fl_display, False);
}

std::vector<uint32_t> ShownCursor() {
    XSync(fl_display, False);
    XFixesCursorImage* image = XFixesGetCursorImage(fl_display);
    if (!image) {
        return {};
    }
    std::vector<uint32_t> picture(image->pixels, image->pixels + image->width * image->height);
    XFree(image);
    return picture;
}

void WarpPointer(platform::Point where) {
    XWarpPointer(fl_display, None, DefaultRootWindow(fl_display), 0, 0, 0, 0, where.x, where.y);
    XSync(fl_display, False);
}

void GiveKeyboardToAnotherProgram() {
    XSetInputFocus(Other().display, Other().window, RevertToPointerRoot, CurrentTime);
    XSync(Other().display, False);
}

bool OtherProgramHasKeyboard() {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(Other().display, &focus, &revertTo);
    return focus == Other().window;
}

std::string PasteInAnotherProgram() {
    const OtherProgram& other = Other();
    const Atom property = other.Name("PASTED");
    XConvertSelection(other.display, other.Name("CLIPBOARD"), other.Name("UTF8_STRING"), property,
                      other.window, CurrentTime);
    XEvent answer{};
    XTextProperty pasted{};
    if (!PumpUntil([&] { return XCheckTypedEvent(other.display, SelectionNotify, &answer); }) ||
        !XGetTextProperty(other.display, other.window, &pasted, property)) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(pasted.value), pasted.nitems);
    XFree(pasted.value);
    return text;
}
