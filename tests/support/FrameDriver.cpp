#include "support/FrameDriver.h"

#include <stdexcept>

#include "support/VirtualDisplay.h"
#include "toolkit/GlScopes.h"

std::unique_ptr<platform::Window> MakeHostWindow(int width, int height) {
    UseVirtualDisplay();
    return platform::Window::CreateTopLevel("Test", width, height, [] {});
}

Picture DrawAndRead(VXUI::CFrame& frame) {
    Picture picture(frame.getViewSize().width(), frame.getViewSize().height());
    if (!frame.MakeGLContextCurrent()) {
        throw std::runtime_error("the frame has no OpenGL context");
    }
    glClear(GL_COLOR_BUFFER_BIT);
    frame.getEditor()->drawOGLOuter();

    // The software renderer copies on a swap, so the back buffer still holds the picture.
    for (int y = 0; y < picture.height; ++y) {
        glReadPixels(0, picture.height - 1 - y, picture.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     &picture.pixels[static_cast<size_t>(y) * picture.width]);
    }
    for (CColor& pixel : picture.pixels) {
        pixel.alpha = 255;
    }
    return picture;
}

FakePointer& FrameDriver::Hold(CPoint where, long buttons) {
    const platform::Rect window = platform::ScreenRectOf(m_editor.getFrame()->getWindow());
    pointer.origin = {window.x, window.y};
    return pointer.Set({where.h, where.v}, static_cast<int>(buttons));
}

void FrameDriver::Send(void (VXUI::CFrame::*handler)(VXUI::CDrawContext*, CPoint&, long)) {
    VXUI::CFrame* frame = m_editor.getFrame();
    VXUI::CDrawContext context(frame);
    CPoint where;
    context.getMouseLocation(where);
    (frame->*handler)(&context, where, context.getMouseButtons());
}

void FrameDriver::Press() {
    Send(&VXUI::CFrame::mouse);
    const platform::Point end = platform::ReadPointer().position;
    pointer.Set({end.x - pointer.origin.x, end.y - pointer.origin.y});
}

void FrameDriver::Click(CPoint where, long buttons) {
    Drag({where}, buttons);
}

void FrameDriver::Drag(const std::vector<CPoint>& path, long buttons) {
    Hold(path.front(), buttons);
    for (size_t i = 1; i < path.size(); ++i) {
        pointer.ThenMoveTo({path[i].h, path[i].v});
    }
    Press();
}

void FrameDriver::Move(CPoint where, long buttons) {
    Hold(where, buttons);
    Send(&VXUI::CFrame::hover);
}

bool FrameDriver::Wheel(CPoint where, float notches, long modifiers) {
    Hold(where, modifiers);
    return m_editor.onWheel(notches);
}

bool FrameDriver::Key(uint8_t virtualKey, uint8_t modifier) {
    KeyCode key{.virt = virtualKey, .modifier = modifier};
    return m_editor.onKeyDown(key);
}
