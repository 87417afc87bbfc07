#pragma once

#include <functional>

#include "platform/WindowListener.h"

namespace VXUI {

class CDrawContext;
class CDropTarget;
class CFrame;

/// Turns what happens to a frame's window into the toolkit's events.
class FrameEvents final : public platform::WindowListener {
public:
    explicit FrameEvents(CFrame& frame) : m_frame(frame) {}

    void OnTimer() override;
    void OnPress(platform::Point where, int buttons) override;
    void OnMove(platform::Point where, int buttons) override;
    void OnLeave() override;
    void OnWheel(platform::Point where, float notches, int buttons) override;
    void OnKeyDown(const platform::KeyEvent& event) override;
    void OnKeyUp(const platform::KeyEvent& event) override;
    void OnDragEnter(const platform::DragData& data, platform::Point where) override;
    void OnDragOver(platform::Point where) override;
    void OnDragLeave() override;
    void OnDrop(const platform::DragData& data, platform::Point where) override;
    void OnDestroyed() override;

private:
    void handle(const std::function<void(CDrawContext*)>& handler);
    void handleDrag(const std::function<void(CDropTarget&)>& handler);

    CFrame& m_frame;
    bool m_bPriorityRaised = false;
};

}  // namespace VXUI
