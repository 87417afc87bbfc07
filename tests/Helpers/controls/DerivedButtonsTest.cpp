#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/controls/StateButtons.h"
#include "Helpers/controls/TextButton.h"
#include "support/ControlTest.h"

namespace {

using namespace VXUI;
using platform::CursorShape;

constexpr CRect kArea{20, 20, 100, 40};
constexpr CPoint kInside{22, 22};
constexpr CPoint kOutside{150, 100};

class DerivedButtons : public ControlTest {
protected:
    CColor Face() { return ui.Draw().At(kInside); }
};

TEST_F(DerivedButtons, AnInvisibleButtonShowsOnlyAHandAndOpensNoEdit) {
    ui.Add<CInvisibleButton>(kArea, &log, true);
    EXPECT_EQ(ui.Draw().InkBounds(), CRect{});
    ui.Move(kInside);
    EXPECT_EQ(ui.Frame()->getCursorShape(), CursorShape::Hand);
    ui.Move(kOutside);
    EXPECT_EQ(ui.Frame()->getCursorShape(), CursorShape::Arrow);

    for (const long buttons : {kLeftButton, kRightButton, kLeftButton | kControl}) {
        ui.Click(kInside, buttons);
    }
    EXPECT_EQ(log.Take(), (Lines{"1", "0"}));
}

TEST_F(DerivedButtons, ATextButtonReadsItsHoverTextOnlyUnderTheMouse) {
    auto* button = ui.Add<CTextButton>(kArea, &log, "Link", EOGLFont::Small, true, "Go");
    EXPECT_EQ(button->GetText(), "Link");
    ui.Move(kInside);
    button->SetText("Other");
    EXPECT_EQ(button->GetText(), "Go");
    button->SetHoverText("Go on");
    EXPECT_EQ(button->GetText(), "Go on");
    ui.Move(kOutside);
    EXPECT_EQ(button->GetText(), "Other");
}

TEST_F(DerivedButtons, AButtonThatWasLeftKeepsNeitherHoverNorCursorFromTheNext) {
    constexpr CPoint kBelow{0, 40};
    ui.Add<CInvisibleButton>(kArea, &log, true);
    auto* link = ui.Add<CTextButton>(kArea.movedBy(kBelow), &log, "Link", EOGLFont::Small, true, "Go");
    ui.Move(kInside);
    ui.Move(kOutside);

    ui.Move(kInside + kBelow);
    EXPECT_EQ(link->GetText(), "Go");
    EXPECT_EQ(ui.Frame()->getCursorShape(), CursorShape::Hand);
    ui.Move(kOutside);
    EXPECT_EQ(link->GetText(), "Link");
    EXPECT_EQ(ui.Frame()->getCursorShape(), CursorShape::Arrow);
}

TEST_F(DerivedButtons, ATextButtonBrightensUnderTheMouse) {
    auto* button = ui.Add<CTextButton>(kArea, &log, "Link", EOGLFont::Small, false);
    EXPECT_EQ(Face(), kBlackCColor);
    EXPECT_GT(ui.Draw().Count(kWhiteCColor), 20);

    button->setBackColor({250, 10, 10, 255});
    EXPECT_EQ(Face(), (CColor{250, 10, 10, 255}));
    button->setBackColor(kBlankCColor);
    ui.Move(kInside);
    EXPECT_EQ(Face(), (CColor{255, 30, 30, 255}));
    ui.Move(kOutside);
    EXPECT_EQ(Face(), kBlackCColor);
}

TEST_F(DerivedButtons, ATextSwitchFitsItsWiderTextAndReadsItsState) {
    const char* const texts[] = {"no", "certainly"};
    const int width = glTextWidth(texts[1], EOGLFont::Small) + 4;
    const std::pair<CHoriTxtAlign, CRect> cases[] = {
        {CHoriTxtAlign::Left, {100, 50, 100 + width, 63}},
        {CHoriTxtAlign::Center, {100 - width / 2, 50, 100 + width / 2, 63}},
        {CHoriTxtAlign::Right, {100 - width, 50, 100, 63}},
    };
    for (const auto& [align, area] : cases) {
        auto* button = ui.Add<CTextOnOffButton>(CPoint{100, 50}, &log, align, texts, EOGLFont::Small, false);
        EXPECT_EQ(button->getViewSize(), area);
        button->setValue(0.0f);
        EXPECT_EQ(button->GetText(), "no");
        ui.Click(area.topLeft());
        EXPECT_EQ(button->GetText(), "certainly");
        EXPECT_EQ(log.Take(), Lines{"1"});
    }
}

TEST_F(DerivedButtons, ABlinkingSwitchIsDarkFor300MsInEvery2000AlsoWhenTheTicksWrap) {
    clock.SetTick(0xffff'f000);
    auto* button = Place<COnOffButtonExtended>(kArea, TwoStates(kArea));
    button->setValue(1.0f);
    button->StartBlinking();
    for (int period = 0; period < 3; ++period) {
        for (const auto& [colour, length] : {std::pair{kRedCColor, 300}, {kGreenCColor, 1700}}) {
            EXPECT_EQ(Face(), colour);
            clock.Advance(length);
            EXPECT_EQ(Face(), colour);
            clock.Advance(1);
            button->CheckBlink();
            EXPECT_TRUE(button->isDirty());
        }
    }

    button->blinking = false;
    EXPECT_EQ(Face(), kGreenCColor);
    button->invertDisplay = true;
    EXPECT_EQ(Face(), kRedCColor);
}

TEST_F(DerivedButtons, TheGlowLiesBeneathTheSwitchAndFadesInHalfASecond) {
    auto* button = Place<COnOffButtonExtended>(kArea, TwoStates(kArea));
    button->glowBitmap = ui.MakeBitmap(Picture(84, 24, kBlueCColor));
    const auto glow = [this] { return ui.Draw().At(18, 18).blue; };
    EXPECT_EQ(glow(), 0);

    ui.Move(kInside);
    clock.Advance(5000);
    EXPECT_EQ(ui.Draw(), Picture(200, 160).Fill(kArea.insetBy(-2), kBlueCColor).Fill(kArea, kRedCColor));
    ui.Move(kOutside);
    clock.Advance(125);
    EXPECT_NEAR(glow(), 191, 2);
    clock.Advance(375);
    EXPECT_EQ(glow(), 0);
}

TEST_F(DerivedButtons, AHoverButtonPassesMovesToItsCallback) {
    auto* button = Place<COnOffHoverButton>(kArea, nullptr);
    ui.Move(kInside);
    button->m_pHoverCallback = [](COnOffHoverButton* hovered, CControlListener* listener, CDrawContext*,
                                  CPoint&, long) { listener->valueChanged(hovered); };
    ui.Move(kInside);
    ui.Move(kOutside);
    EXPECT_EQ(log.Take(), Lines{"0"});
}

TEST_F(DerivedButtons, AStateButtonStepsThroughItsPicturesAndWraps) {
    const std::vector colours{kRedCColor, kGreenCColor, kBlueCColor, kYellowCColor, kCyanCColor};
    auto* button =
        ui.Add<CFiniteStatesButton>(5, kArea, &log, kTag, ui.MakeBitmap(Picture::Strip(80, 20, colours)));
    button->setValue(0.625f);
    for (const int state : {3, 4, 0}) {
        EXPECT_EQ(ui.Draw(), Picture(200, 160).Fill(kArea, colours[state]));
        ui.Click(kInside);
    }
    ui.Click(kInside, kRightButton);
    EXPECT_EQ(log.Take(), (Lines{"1", "0", "0.25"}));
}

TEST_F(DerivedButtons, ARadioButtonSelectsItsStateAndCanToggleBack) {
    auto* button = ui.Add<CRadioButton>(5, 2, kArea, &log, kTag, TwoStates(kArea));
    EXPECT_EQ(Face(), kRedCColor);
    ui.Click(kInside);
    ui.Click(kInside);
    EXPECT_EQ(Face(), kGreenCColor);

    button->toggleBackIndex = 0;
    ui.Click(kInside);
    EXPECT_EQ(log.Take(), (Lines{"0.5", "0.5", "0"}));
    EXPECT_EQ(Face(), kRedCColor);
    button->alsoLitIndex = 0;
    EXPECT_EQ(Face(), kGreenCColor);
}

}  // namespace
