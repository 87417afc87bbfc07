#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Window.h"
#include "support/FakePointer.h"
#include "support/Picture.h"
#include "toolkit/AEffGUIEditor.h"

/// A top-level window on this process's own display, to open an editor in.
std::unique_ptr<platform::Window> MakeHostWindow(int width, int height);

/// Clears to black, has the frame's editor draw once and reads the window back. Alpha is always 255.
Picture DrawAndRead(VXUI::CFrame& frame);

/// The user's hands and eyes on the frame of any open editor. Points are in the window's pixels. While it
/// lives the real pointer is replaced, and nothing ticks unless a gesture or the test makes it.
class FrameDriver {
public:
    explicit FrameDriver(AEffGUIEditor& editor) : m_editor(editor) {}

    /// Puts the pointer there with `buttons` down. Script the rest of the gesture on the answer, then
    /// `Press`.
    FakePointer& Hold(CPoint where, long buttons = VXUI::kLeftButton);
    /// Sends a press at the pointer, and releases the buttons when its handler has returned.
    void Press();

    void Click(CPoint where, long buttons = VXUI::kLeftButton);
    /// Presses at the first point and passes through the others, one for each pass of the drag.
    void Drag(const std::vector<CPoint>& path, long buttons = VXUI::kLeftButton);
    void Move(CPoint where, long buttons = 0);
    bool Wheel(CPoint where, float notches, long modifiers = 0);
    bool Key(uint8_t virtualKey, uint8_t modifier = 0);

    void Tick() { m_editor.getFrame()->doIdleStuff(); }
    Picture Draw() { return DrawAndRead(*m_editor.getFrame()); }

    FakePointer pointer;

private:
    void Send(void (VXUI::CFrame::*handler)(VXUI::CDrawContext*, CPoint&, long));

    AEffGUIEditor& m_editor;
};
