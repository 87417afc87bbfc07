#include "support/ControlTest.h"

#include <cmath>
#include <stdexcept>

#include "support/RealInput.h"
#include "toolkit/Buttons.h"
#include "toolkit/Knob.h"
#include "toolkit/OptionMenu.h"
#include "toolkit/Slider.h"
#include "toolkit/SpecialDigit.h"
#include "toolkit/SplashScreen.h"
#include "toolkit/TextEdit.h"

namespace VXUI {
namespace {

using testing::IsEmpty;

constexpr CRect kArea{20, 20, 60, 60};
constexpr CPoint kInside{30, 30};

class Controls : public ControlTest {
protected:
    CControl* PlaceKnob() { return Place<CKnob>(kArea, nullptr, nullptr); }
    CControl* PlaceSlider() {
        return Place<CHorizontalSlider>(kArea, 20, 60, nullptr, nullptr, CPoint{}, CSlider::kMinAtLeft);
    }
    CControl* PlaceKickButton() { return Place<CKickButton>(kArea, nullptr); }

    using Maker = std::function<CControl*()>;
    const std::vector<Maker> steppers{[this] { return PlaceKnob(); }, [this] { return PlaceSlider(); }};
    const std::vector<Maker> draggers{steppers[0], steppers[1], [this] { return PlaceKickButton(); }};
};

TEST_F(Controls, AreDirtyFromAChangeUntilTheNextDraw) {
    auto* control = Place<CControl>(kArea, nullptr);
    for (const float value : {0.0f, -1.0f, 0.3f}) {
        control->setValue(value);
        EXPECT_TRUE(control->isDirty());
        ui.Draw();
        EXPECT_FALSE(control->isDirty());
        control->setDirty(true);
        EXPECT_NE(control->getOldValue(), value);
        ui.Draw();
    }
}

TEST_F(Controls, MapParametersOntoTheirRangeAndBounceBackIntoIt) {
    CControl control(kArea, nullptr, 0, nullptr);
    control.setMin(-10);
    control.setMax(10);
    EXPECT_EQ(control.ConvertParamToValue(0.25f), -5.0f);
    EXPECT_EQ(control.ConvertValueToParam(-5.0f), 0.25f);

    for (const auto& [given, bounced] :
         {std::pair{11.0f, 10.0f}, {-11.0f, -10.0f}, {3.0f, 3.0f}, {NAN, -10.0f}}) {
        control.setValue(given);
        control.bounceValue();
        EXPECT_EQ(control.getValue(), bounced);
    }
}

TEST_F(Controls, PairQuickClicksAlsoWhenTheTicksWrap) {
    auto* control = Place<CControl>(kArea, nullptr);
    for (const uint32_t start : {5'000u, 0x7fff'ffc0u, 0xffff'ffc0u}) {
        clock.SetTick(start);
        std::vector<bool> answers;
        for (const uint32_t pause : {0u, 100u, 100u, platform::kDoubleClickMs, 100u}) {
            clock.Advance(pause);
            answers.push_back(control->isDoubleClick());
        }
        EXPECT_EQ(answers, (std::vector{false, true, false, false, true})) << start;
    }
}

TEST_F(Controls, OnlyAPlainControlClickRestoresTheDefault) {
    for (const Maker& place : steppers) {
        place()->setDefaultValue(0.75f);
        ui.Click(kInside, kLeftButton | kControl | kShift);
        EXPECT_THAT(log.Take(), testing::Not(testing::Contains("0.75")));
        ui.Drag({kInside, {50, 20}}, kLeftButton | kControl);
        EXPECT_EQ(log.Take(), OneEdit({"0.75"}));
    }
}

TEST_F(Controls, LeaveAModifierClickToAListenerThatTakesItAndIgnoreTheMiddleButton) {
    std::vector<Maker> makers = draggers;
    makers.emplace_back([this] { return Place<COnOffButton>(kArea, nullptr); });
    makers.emplace_back([this] { return Place<CTextEdit>(kArea); });
    makers.emplace_back([this] { return Place<COptionMenu>(kArea); });
    makers.emplace_back([this] { return Place<CSplashScreen>(kArea, nullptr, kArea); });
    log.takesModifierClicks = true;
    for (const Maker& place : makers) {
        const CControl* control = place();
        ui.Click(kInside, kLeftButton | kControl);
        ui.Click(kInside, kMiddleButton);
        EXPECT_THAT(log.Take(), IsEmpty());
        EXPECT_EQ(control->getValue(), 0.0f);
        ui.Frame()->removeAll(true);
    }
}

TEST_F(Controls, StepByWheelAndArrowKeysAndByATenthWithShift) {
    for (const Maker& place : steppers) {
        place()->setValue(0.5f);
        ui.Wheel(kInside, 2);
        EXPECT_EQ(log.Take(), OneEdit({"0.7"}));
        ui.Wheel(kInside, -1, kShift);
        EXPECT_EQ(log.Take(), OneEdit({"0.69"}));

        ui.Key(KeyCode::kUp, KeyCode::kShift);
        EXPECT_EQ(log.Take(), OneEdit({"0.7"}));
        for (const auto& [key, value] :
             {std::pair{KeyCode::kLeft, "0.6"}, {KeyCode::kDown, "0.5"}, {KeyCode::kRight, "0.6"}}) {
            ui.Key(key);
            EXPECT_EQ(log.Take(), OneEdit({value}));
        }
        EXPECT_FALSE(ui.Key(KeyCode::kDown + 1));

        ui.Wheel(kInside, 50);
        EXPECT_EQ(log.Take(), OneEdit({"1"}));
        ui.Draw();
        ui.Wheel(kInside, 1);
        EXPECT_THAT(log.Take(), IsEmpty()) << "a turn against the stop is no edit";
    }
}

TEST_F(Controls, ADragEndsWithOneBracketWhenTheViewsOrTheWindowGo) {
    const std::function<void()> rebuild = [this] { ui.Frame()->removeAll(true); };
    const std::function<void()> close = [this] { ui.editor.close(); };
    for (const auto& interrupt : {rebuild, close}) {
        for (const Maker& place : draggers) {
            ui.editor.open(ui.host->Handle());
            const Weak<CControl> control = place();
            ui.Hold(kInside).ThenDo(interrupt).ThenMoveTo({50, 20});
            ui.Press();
            EXPECT_THAT(log.Take(), testing::ElementsAre("begin 3", testing::_, "end 3"));
            EXPECT_EQ(control.get(), nullptr);
        }
    }
}

TEST_F(Controls, AListenerThatThrowsLeavesNoEditOpen) {
    PlaceSlider();
    log.onValue = [] { throw std::runtime_error("refused"); };
    EXPECT_THROW(ui.Click(kInside), std::runtime_error);
    EXPECT_THAT(log.Take(), testing::ElementsAre("begin 3", testing::_, "end 3"));
}

TEST_F(Controls, AnswerToTheNamesOfTheirClassAndItsBases) {
    const CAnimKnob knob(kArea, nullptr, 0, nullptr);
    for (const char* name : {"CAnimKnob", "CKnob", "CControl", "CView"}) {
        EXPECT_TRUE(knob.isTypeOf(name)) << name;
    }
    EXPECT_FALSE(knob.isTypeOf("cknob"));
    EXPECT_TRUE(PlaceSlider()->isTypeOf("CSlider"));
    EXPECT_FALSE(PlaceSlider()->isTypeOf("CHorizontalSlider"));
}

TEST_F(Controls, ADigitDisplayRangesOverAtMostSevenDigits) {
    const CSpecialDigit three(kArea, nullptr, 0, 1998, 3, {}, {}, 8, 12, nullptr);
    EXPECT_EQ(three.getMax(), 999.0f);
    EXPECT_EQ(three.getNormValue(), 1.0f);
    EXPECT_EQ(CSpecialDigit(kArea, nullptr, 0, 0, 12, {}, {}, 8, 12, nullptr).getMax(), 9'999'999.0f);
}

TEST_F(Controls, ASplashScreenIsModalUntilAClickOnItOrItsRemoval) {
    auto* splash = Place<CSplashScreen>(kArea, nullptr, CRect{100, 100, 150, 150});
    ui.Click(kInside);
    const Weak<CView> view = ui.Frame()->getModalView();
    ASSERT_NE(view.get(), nullptr);
    ui.Click(kInside);
    ui.Click({120, 120}, kRightButton);
    EXPECT_EQ(log.Take(), Lines{"1"});

    ui.Click({120, 120});
    EXPECT_EQ(log.Take(), Lines{"0"});
    EXPECT_EQ(view.get(), nullptr);

    ui.Click(kInside);
    const Ref<CSplashScreen> kept = splash;
    ui.Frame()->removeView(splash, true);
    EXPECT_EQ(ui.Frame()->getModalView(), nullptr);
}

TEST_F(Controls, AListenerMayRebuildTheViewsOrCloseTheEditorAtAnyReport) {
    std::vector<Maker> makers = draggers;
    makers.emplace_back([this] { return Place<COnOffButton>(kArea, nullptr); });
    makers.emplace_back(
        [this] { return Place<COnOffButton>(kArea, nullptr, COnOffButton::kNotifyBeforeDrawing); });
    makers.emplace_back([this] { return Place<CSplashScreen>(kArea, nullptr, kArea); });
    const std::function<void(CControl*)> gestures[] = {
        [this](CControl*) {
            ui.Drag({kInside, {50, 20}, {51, 20}});
        },
        [this](CControl*) { ui.Click(kInside, kLeftButton | kControl); },
        [this](CControl*) { ui.Wheel(kInside, 1); },
        [this](CControl* control) {
            ui.Frame()->setFocusView(control);
            ui.Key(KeyCode::kUp);
        },
    };
    const std::function<void()> interruptions[] = {[this] { ui.Frame()->removeAll(true); },
                                                   [this] { ui.editor.close(); }};
    const auto count = [](const Lines& lines, std::string_view prefix) {
        return std::ranges::count_if(lines,
                                     [&](const std::string& line) { return line.starts_with(prefix); });
    };
    int interrupted = 0;
    for (const auto& interrupt : interruptions) {
        for (const Maker& place : makers) {
            for (const auto& gesture : gestures) {
                ui.editor.open(ui.host->Handle());
                const Weak<CControl> control = place();
                log.onValue = interrupt;
                gesture(control);
                log.onValue = nullptr;
                const Lines lines = log.Take();
                const auto edits = count(lines, "begin");
                EXPECT_EQ(edits, count(lines, "end")) << testing::PrintToString(lines);
                const bool reported = std::ssize(lines) > 2 * edits;
                EXPECT_EQ(control.get() == nullptr, reported) << testing::PrintToString(lines);
                interrupted += reported ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(interrupted, 2 * 16) << "each of the gestures that a control answers";
}

TEST(RealControls, AnswerTheRealMouseWheelAndKeys) {
    using Lines = ControlLog::Lines;
    OpenFrame ui(300, 160);
    ControlLog log(ui.editor);
    ui.editor.setKnobMode(AEffGUIEditor::kLinearKnobMode);
    ui.Add<COnOffButton>(CRect{10, 10, 30, 30}, &log, 1, nullptr);
    ui.Add<CKickButton>(CRect{40, 10, 60, 30}, &log, 2, nullptr);
    ui.Add<CHorizontalSlider>(CRect{10, 50, 110, 60}, &log, 3, 10, 110, nullptr, nullptr, CPoint{},
                              CSlider::kMinAtLeft);
    const auto* knob = ui.Add<CKnob>(CRect{150, 10, 250, 110}, &log, 4, nullptr, nullptr);
    const auto at = [&](CPoint where) { return MoveTo(ui.Frame()->getWindow(), {where.h, where.v}); };

    SendInput(at({20, 20}) + "click 1");
    EXPECT_EQ(log.Take(), (Lines{"begin 1", "1", "end 1"}));
    SendInputSteps({{at({50, 20}) + "mousedown 1"},
                    {at({90, 90}), [&] { return !ui.editor.edits.empty(); }},
                    {"mouseup 1", [&] { return ui.editor.edits.size() == 3; }}});
    EXPECT_EQ(log.Take(), (Lines{"begin 2", "1", "0", "0", "end 2"}));
    SendInputSteps({{at({30, 55}) + "mousedown 1"},
                    {at({80, 55}), [&] { return !ui.editor.edits.empty(); }},
                    {"mouseup 1", [&] { return ui.editor.edits.size() == 3; }}});
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "0.21", "0.71", "end 3"}));  // the centre of a 1-pixel handle

    SendInput(at({200, 60}) + "click 4 click 4");
    SendInput("key Up key shift+Down");
    ASSERT_TRUE(PumpUntil([&] { return std::abs(knob->getValue() - 0.29f) < 1e-4f; }));
    EXPECT_EQ(log.Take(), (Lines{"begin 4", "0.1", "end 4", "begin 4", "0.2", "end 4", "begin 4", "0.3",
                                 "end 4", "begin 4", "0.29", "end 4"}));
}

}  // namespace
}  // namespace VXUI
