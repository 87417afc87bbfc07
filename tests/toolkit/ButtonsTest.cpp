#include "support/ControlTest.h"
#include "toolkit/Buttons.h"

namespace VXUI {
namespace {

constexpr CRect kArea{20, 30, 40, 40};
constexpr CPoint kInside{25, 35};

using Buttons = ControlTest;

/// Runs something of the test's in every draw of the frame.
struct DrawSpy : CView {
    explicit DrawSpy(std::function<void()> action) : CView({}), onDraw(std::move(action)) {}
    void drawOGL() override { onDraw(); }

    std::function<void()> onDraw;
};

TEST_F(Buttons, ShowTheUpperPictureAtZeroAndTheLowerOtherwise) {
    CControl* below = Place<COnOffButton>(kArea, TwoStates(kArea));
    CControl* above = Place<CKickButton>(kArea, TwoStates(kArea));
    for (CControl* button : {above, below}) {
        EXPECT_EQ(ui.Draw(), Picture(200, 160).Fill(kArea, kRedCColor));
        button->setValue(0.5f);
        EXPECT_EQ(ui.Draw(), Picture(200, 160).Fill(kArea, kGreenCColor));
        button->setHidden(true);
    }
}

TEST_F(Buttons, ASwitchTakesAnythingBelowOneAsOff) {
    Place<COnOffButton>(kArea, nullptr)->setValue(0.7f);
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), OneEdit({"1"}));
    ui.Click(kInside, kLeftButton | kControl);
    EXPECT_EQ(log.Take(), OneEdit({"0"}));
}

TEST_F(Buttons, TheStyleOfASwitchPutsItsReportBeforeOrAfterTheDraw) {
    auto* button = Place<COnOffButton>(kArea, nullptr);
    ui.Add<DrawSpy>([this] { ui.editor.edits.emplace_back("draw"); });
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), (Lines{"draw", "begin 3", "1", "end 3"}));
    button->setStyle(COnOffButton::kNotifyBeforeDrawing);
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "0", "end 3", "draw"}));
    button->setStyle(2);
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), Lines{"draw"});
}

TEST_F(Buttons, AClickSurvivesARefreshInItsOwnDraw) {
    auto* button = Place<COnOffButton>(kArea, nullptr);
    ui.Add<DrawSpy>([button] { button->setValue(0.0f); });
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), OneEdit({"1"}));
}

TEST_F(Buttons, ASwitchThatIsRemovedInItsOwnDrawReportsNothing) {
    const Weak<CControl> button = Place<COnOffButton>(kArea, nullptr);
    ui.Add<DrawSpy>([this] { ui.Frame()->removeAll(true); });
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(button.get(), nullptr);
}

TEST_F(Buttons, AKickButtonIsOneOnlyUnderThePointerAndAlwaysEndsAtZero) {
    Place<CKickButton>(kArea, nullptr);
    ui.Drag({kInside, {40, 40}, {41, 40}, {90, 90}});
    EXPECT_EQ(log.Take(), OneEdit({"1", "0", "0"}));
    ui.Drag({kInside, {90, 90}, kInside});
    EXPECT_EQ(log.Take(), OneEdit({"1", "0", "1", "0"}));
}

TEST_F(Buttons, AKickButtonFiresOnceHoweverLongOrShortThePress) {
    auto* button = Place<CKickButton>(kArea, nullptr);
    ui.Add<DrawSpy>([button] { button->setDirty(true); });
    ui.Drag({kInside, kInside, kInside});
    EXPECT_EQ(log.Take(), OneEdit({"1", "0"}));

    ui.Hold(kInside, 0);  // released before the event is handled
    CPoint where = kInside;
    ui.Frame()->mouse(ui.Frame()->makeDrawContext(), where, kLeftButton);
    EXPECT_EQ(log.Take(), OneEdit({"1", "0"}));
}

}  // namespace
}  // namespace VXUI
