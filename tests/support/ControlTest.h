#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Helpers/base/Text.h"
#include "support/FakeClock.h"
#include "support/TestFrame.h"
#include "toolkit/Control.h"

/// A listener that notes each value among the editor's edits, so that their order shows:
/// "begin 3", "0.25", "end 3".
class ControlLog final : public VXUI::CControlListener {
public:
    using Lines = std::vector<std::string>;

    explicit ControlLog(PlainEditor& editor) : m_lines(editor.edits) {}

    /// What has been noted since the last call.
    Lines Take() { return std::exchange(m_lines, {}); }

    void valueChanged(VXUI::CControl* control) override {
        lastControl = control;
        m_lines.emplace_back(FormatToStaticBuffer("%.4g", control->getValue()));
        if (onValue) {
            onValue();
        }
    }
    long controlModifierClicked(VXUI::CDrawContext*, VXUI::CControl*, long) override {
        return takesModifierClicks ? 1 : 0;
    }

    bool takesModifierClicks = false;
    std::function<void()> onValue;
    VXUI::CControl* lastControl = nullptr;

private:
    Lines& m_lines;
};

/// A frame with a scripted pointer and clock, and a listener for its controls.
class ControlTest : public testing::Test {
protected:
    using Lines = ControlLog::Lines;

    static constexpr long kTag = 3;

    /// What one edit of the control with `kTag` leaves in the log.
    static Lines OneEdit(Lines values) {
        values.insert(values.begin(), "begin 3");
        values.emplace_back("end 3");
        return values;
    }

    /// Adds a control that reports to `log` with `kTag`.
    template <class Control, class... Args>
    Control* Place(const CRect& area, Args&&... args) {
        return ui.Add<Control>(area, &log, kTag, std::forward<Args>(args)...);
    }

    /// Red above green.
    VXUI::Ref<VXUI::CBitmap> TwoStates(const CRect& area) const {
        return ui.MakeBitmap(
            Picture::Strip(area.width(), area.height(), {VXUI::kRedCColor, VXUI::kGreenCColor}));
    }

    FakeClock clock;
    TestFrame ui{200, 160};
    ControlLog log{ui.editor};
};
