#pragma once

#include <gmock/gmock.h>

#include <utility>

#include "ProbeView.h"
#include "support/TestFrame.h"

/// A frame of 200 x 120 pixels, and the log of the probes in it.
class ToolkitTest : public testing::Test {
protected:
    ProbeView* Probe(const std::string& name, const CRect& rect, VXUI::CViewContainer* parent = nullptr) {
        return (parent != nullptr ? parent : ui.Frame())->emplaceView<ProbeView>(name, rect, log);
    }
    VXUI::CViewContainer* Panel(const CRect& rect) {
        return ui.Add<VXUI::CViewContainer>(rect, ui.Frame(), nullptr);
    }

    /// What was logged since the last call.
    EventLog Events() { return std::exchange(log, {}); }

    /// The window after `draw` has run inside a draw of the frame.
    Picture Drawn(std::function<void()> draw) {
        ProbeView* canvas = Probe("canvas", {});
        canvas->onDraw = std::move(draw);
        Picture picture = ui.Draw();
        ui.Frame()->removeView(canvas, true);
        return picture;
    }

    EventLog log;
    TestFrame ui;
};
