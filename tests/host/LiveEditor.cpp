#include "host/LiveEditor.h"

#include <stdexcept>

#include "host/HostWindow.h"
#include "host/SavedChunk.h"
#include "support/Eventually.h"
#include "support/RealInput.h"
#include "support/VirtualDisplay.h"

// Last, because of its macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 435;

std::vector<std::string> PlayAndSave(std::vector<std::string> arguments, const std::string& chunk) {
    arguments.insert(arguments.begin(), {"play", "--save", chunk});
    return arguments;
}

}  // namespace

struct LiveEditor::Screen {
    Screen() {
        UseVirtualDisplay();
        display = XOpenDisplay(nullptr);
    }
    ~Screen() { XCloseDisplay(display); }

    Picture Read(Window window, int width, int height) const {
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        Picture picture(width, height);
        for (int i = 0; i < width * height; ++i) {
            const unsigned long rgb = XGetPixel(image, i % width, i / width);
            picture.pixels[i] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                 static_cast<uint8_t>(rgb)};
        }
        XDestroyImage(image);
        return picture;
    }

    void PaintCornerRed(Window window) const {
        XGCValues values{};
        values.foreground = 0xff0000;
        values.subwindow_mode = IncludeInferiors;
        GC pen = XCreateGC(display, window, GCForeground | GCSubwindowMode, &values);
        XDrawPoint(display, window, pen, 0, 0);
        XFreeGC(display, pen);
    }

    Display* display = nullptr;
};

LiveEditor::LiveEditor(const std::filesystem::path& folder, std::vector<std::string> arguments)
    : m_chunk(folder / "saved.chunk"),
      m_pScreen(std::make_unique<Screen>()),
      m_host(folder, PlayAndSave(std::move(arguments), m_chunk)),
      m_nWindow(WaitForHostWindow(m_host)) {
    Send(MoveTo({0, 0}));
}

LiveEditor::~LiveEditor() = default;

/// Every frame covers the whole window, so a mark that has gone means that one was drawn.
void LiveEditor::AwaitFrames() const {
    constexpr int kFrames = 4;
    for (int frame = 0; frame < kFrames; ++frame) {
        m_pScreen->PaintCornerRed(m_nWindow);
        if (!Eventually([&] { return m_pScreen->Read(m_nWindow, 1, 1).At(0, 0) != VXUI::kRedCColor; })) {
            throw std::runtime_error("the editor has stopped drawing");
        }
    }
}

std::string LiveEditor::MoveTo(CPoint where) const {
    Display* display = m_pScreen->display;
    CPoint onScreen;
    Window child = 0;
    XTranslateCoordinates(display, m_nWindow, DefaultRootWindow(display), where.h, where.v, &onScreen.h,
                          &onScreen.v, &child);
    return "mousemove " + std::to_string(onScreen.h) + " " + std::to_string(onScreen.v) + " ";
}

void LiveEditor::Send(const std::string& commands) {
    SendInput(commands);
    AwaitFrames();
}

void LiveEditor::Click(CPoint where) {
    Send(MoveTo(where) + "mousedown 1");
    Send("mouseup 1");
}

void LiveEditor::Drag(CPoint from, CPoint to) {
    Send(MoveTo(from) + "mousedown 1");
    Send(MoveTo({(from.h + to.h) / 2, (from.v + to.v) / 2}));
    Send(MoveTo(to));
    Send("mouseup 1");
}

void LiveEditor::Wheel(CPoint where, int notches) {
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        Send(MoveTo(where) + (notches > 0 ? "click 4" : "click 5"));
    }
}

Picture LiveEditor::Look() const {
    return m_pScreen->Read(m_nWindow, kWidth, kHeight);
}

bool LiveEditor::ComesToShow(const std::function<bool(const Picture&)>& condition) const {
    return Eventually([&] { return condition(Look()); });
}

std::map<std::string, float> LiveEditor::Finish() {
    AskToClose(m_nWindow);
    if (const HostOutcome outcome = m_host.Wait(); outcome.exitCode != 0) {
        throw std::runtime_error("the host has failed: " + outcome.err);
    }
    return ReadSavedChunk(m_chunk);
}
