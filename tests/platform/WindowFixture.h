#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GlWindow.h"
#include "platform/Pointer.h"
#include "support/RealInput.h"
#include "support/Screen.h"
#include "support/VirtualDisplay.h"

/// Writes down what it hears, and counts what comes too often for that.
struct Recorder final : platform::WindowListener {
    using Point = platform::Point;

    void OnTimer() override {
        ++ticks;
        onTimer();
    }
    void OnPress(Point where, int buttons) override {
        heard.push_back("press " + Text(where) + " " + std::to_string(buttons));
        onPress();
    }
    void OnMove(Point where, int) override { lastMove = where; }
    void OnLeave() override { ++leaves; }
    void OnWheel(Point where, float notches, int) override {
        heard.push_back("wheel " + Text(where) + " " + std::to_string(static_cast<int>(notches)));
    }
    void OnKeyDown(const platform::KeyEvent& event) override { keysDown.push_back(event); }
    void OnKeyUp(const platform::KeyEvent&) override { ++keysUp; }
    void OnDragEnter(const platform::DragData& data, Point) override {
        heard.emplace_back("drag enter");
        entered = data;
    }
    void OnDragOver(Point where) override { lastMove = where; }
    void OnDragLeave() override { heard.emplace_back("drag leave"); }
    void OnDrop(const platform::DragData& data, Point where) override {
        heard.push_back("drop " + Text(where));
        dropped = data;
    }
    void OnDestroyed() override {
        heard.emplace_back("destroyed");
        onDestroyed();
    }

    static std::string Text(Point where) { return std::to_string(where.x) + "," + std::to_string(where.y); }

    std::vector<std::string> heard;
    std::vector<platform::KeyEvent> keysDown;
    int keysUp = 0;
    int leaves = 0;
    int ticks = 0;
    Point lastMove;
    platform::DragData entered;
    platform::DragData dropped;
    std::function<void()> onTimer = [] {};
    std::function<void()> onPress = [] {};
    std::function<void()> onDestroyed = [] {};
};

/// The server outlives each test: this puts its input back as it started, whatever a test before did. The
/// keyboard follows the pointer, and the buttons are in their places.
void ResetTheServersInput();

/// The windows as a host and a plug-in nest them: top-level, a child at an offset, an OpenGL window filling
/// it.
class WindowFixture : public testing::Test {
protected:
    static constexpr platform::Rect kChildArea{30, 20, 200, 150};

    void SetUp() override {
        UseVirtualDisplay();
        top = platform::Window::CreateTopLevel("Test", 500, 300, [this] { onCloseRequest(); });
        ASSERT_TRUE(top);
        ResetTheServersInput();
        child = platform::Window::CreateChild(top->Handle(), kChildArea);
        gl = MakeGlWindow(*child, recorder);
        ASSERT_TRUE(gl);
    }

    static std::unique_ptr<platform::GlWindow> MakeGlWindow(const platform::Window& parent,
                                                            Recorder& listener) {
        const std::vector<platform::PixelFormat> formats = platform::DescribePixelFormats();
        const auto format = std::ranges::find_if(formats, [](const platform::PixelFormat& candidate) {
            return candidate.drawsOpenGlToWindow && candidate.rgba && candidate.doubleBuffered;
        });
        return format == formats.end() ? nullptr
                                       : platform::GlWindow::Create(parent.Handle(), kChildArea.width,
                                                                    kChildArea.height, *format, listener);
    }

    std::string At(platform::Point where) const { return MoveTo(gl->Handle(), where); }

    Recorder recorder;
    std::function<void()> onCloseRequest = [] {};
    std::unique_ptr<platform::Window> top;
    std::unique_ptr<platform::Window> child;
    std::unique_ptr<platform::GlWindow> gl;
};

/// Asks as a window manager does when the user clicks the close button.
void RequestClose(platform::WindowHandle window);

/// Makes the right button the primary one, as for a left hand, or sets it back.
void SwapMouseButtons(bool swapped);

/// The picture of the cursor that the screen shows, row by row.
std::vector<uint32_t> ShownCursor();

/// Moves the pointer to `where` on the screen, as the user does.
void WarpPointer(platform::Point where);

/// Gives the keyboard to a window that is not one of the platform's.
void GiveKeyboardToAnotherProgram();
bool OtherProgramHasKeyboard();

/// What another program gets when it pastes.
std::string PasteInAnotherProgram();
