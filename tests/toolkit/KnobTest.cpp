#include <numbers>

#include "support/ControlTest.h"
#include "support/RealInput.h"
#include "toolkit/Knob.h"

namespace VXUI {
namespace {

constexpr CRect kArea{50, 50, 150, 150};
constexpr CPoint kCentre{100, 100};

class Knob : public ControlTest {
protected:
    Knob() { ui.editor.setKnobMode(AEffGUIEditor::kLinearKnobMode); }

    CKnob* knob = Place<CKnob>(kArea, nullptr, nullptr);
};

TEST_F(Knob, CoversItsRangeIn200PixelsUpOrToTheRight) {
    ui.Drag({kCentre, {100, 0}, {150, 0}, {400, 0}, {100, 80}});
    EXPECT_EQ(log.Take(), OneEdit({"0", "0.5", "0.75", "1", "0.1"}));

    knob->setInverse(true);
    ui.Drag({kCentre, {100, 140}});
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
}

TEST_F(Knob, SlowsDownWithShiftWithoutAJump) {
    ui.Hold(kCentre)
        .ThenMoveTo({100, 50})
        .Then({100, 50}, kLeftButton | kShift)
        .ThenMoveTo({100, -50})
        .Then({100, -50}, kLeftButton)
        .ThenMoveTo({100, -70});
    ui.Press();
    Lines heard = log.Take();
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    EXPECT_EQ(heard, OneEdit({"0", "0.25", "0.35", "0.45"}));
}

TEST_F(Knob, TurnsInACircleWithAltAndSticksAtTheGap) {
    const CPoint top{100, 55};
    const CPoint right{145, 100};
    const CPoint left{55, 100};
    ui.Drag({top, right, {110, 145}, {90, 145}, left, right}, kLeftButton | kAlt);
    EXPECT_EQ(log.Take(), OneEdit({"0.5", "0.8333", "1", "0.8333"}));

    ui.editor.setKnobMode(0);
    ui.Drag({left, {90, 145}, {110, 145}});
    EXPECT_EQ(log.Take(), OneEdit({"0.1667", "0"}));
}

TEST_F(Knob, FindsEveryValueAgainFromItsHandle) {
    constexpr float kPi = std::numbers::pi_v<float>;
    CPoint handle;
    knob->valueToPoint(handle);
    EXPECT_EQ(handle, (CPoint{17, 83})) << "the minimum lies at the lower left";

    knob->setMin(-2);
    knob->setMax(2);
    for (const auto& [start, range] :
         {std::pair{1.25f * kPi, -1.5f * kPi}, {1.75f * kPi, 1.5f * kPi}, {kPi, -kPi}}) {
        knob->setStartAngle(start);
        knob->setRangeAngle(range);
        for (int step = -8; step <= 8; ++step) {
            knob->setValue(step * 0.25f);
            knob->valueToPoint(handle);
            EXPECT_NEAR(knob->valueFromPoint(handle), knob->getValue(), 0.02f) << start << " " << range;
        }
    }
}

TEST_F(Knob, AFilmstripShowsTheNearestFrame) {
    std::vector<CColor> frames(31);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].red = static_cast<uint8_t>(100 + i);
    }
    knob->setHidden(true);
    const CRect area{5, 5, 25, 25};
    auto* film = Place<CAnimKnob>(area, ui.MakeBitmap(Picture::Strip(20, 20, frames)));
    for (const auto& [value, frame] :
         {std::pair{0.0f, 0}, {0.49f, 15}, {0.52f, 16}, {1.0f, 30}, {7.0f, 30}}) {
        film->setValue(value);
        EXPECT_EQ(ui.Draw(), Picture(200, 160).Fill(area, frames[frame])) << value;
    }

    film->setValue(0.9999f);
    EXPECT_FALSE(film->isDirty());
    film->setValue(0.9f);
    EXPECT_TRUE(film->isDirty());
}

TEST_F(Knob, ASmallFilmstripReportsAMoveOfLessThanAPixelOfItsRim) {
    Place<CAnimKnob>(CRect{0, 0, 20, 20}, ui.MakeBitmap(Picture::Strip(20, 20, {kRedCColor, kBlueCColor})));
    ui.Draw();
    ui.Drag({{10, 10}, {10, 9}});
    EXPECT_EQ(log.Take(), OneEdit({"0", "0.005"}));
}

TEST(RealKnob, FollowsARealDragAsOneEdit) {
    OpenFrame ui(200, 160);
    ControlLog log(ui.editor);
    ui.editor.setKnobMode(AEffGUIEditor::kLinearKnobMode);
    const auto* knob = ui.Add<CKnob>(kArea, &log, 3, nullptr, nullptr);
    const platform::WindowHandle window = ui.Frame()->getWindow();

    SendInputSteps({{MoveTo(window, {100, 140}) + "mousedown 1"},
                    {MoveTo(window, {100, 40}), [&] { return log.lastControl != nullptr; }},
                    {"mouseup 1", [&] { return knob->getValue() > 0.49f; }}});
    EXPECT_EQ(log.Take(), (ControlLog::Lines{"begin 3", "0", "0.5", "end 3"}));
}

}  // namespace
}  // namespace VXUI
