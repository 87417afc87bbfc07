#include "EditorTest.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/editor/ColorControls.h"

namespace {

using ColorControls = EditorTest;

/// Cells of 10 x 10 from (102, 52) on.
constexpr CRect kPickerArea{100, 50, 184, 214};

TEST_F(ColorControls, APickerSetsTheColourThatWasClickedAndOutlinesIt) {
    editor.AddColorPicker(kPickerArea, 0, true);
    editor.AddPickableColor({0, 0, 20, 20}, CRect{}, 0, false);
    const std::vector<std::pair<CPoint, int>> cases{
        {{100, 85}, 24}, {{183, 85}, 31}, {{125, 213}, 31}, {{181, 211}, 127}, {{125, 85}, 26},
    };
    for (const auto& [where, index] : cases) {
        ui.Click(where);
        EXPECT_EQ(effect.getParameter(0), index / 128.0f) << testing::PrintToString(where);
    }
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.At(5, 5), kYellowCColor);
    EXPECT_EQ(picture.Crop({122, 82, 132, 92}),
              Picture(10, 10, kWhiteCColor).Fill({1, 1, 9, 9}, kYellowCColor));
    EXPECT_EQ(picture.Crop({122, 52, 132, 62}), Picture(10, 10).Fill({1, 1, 9, 9}, kRedCColor));
}

TEST_F(ColorControls, ASwatchOpensAPickerWhoseCloseButtonKeepsTheColour) {
    editor.AddPickableColor({0, 0, 20, 20}, {100, 50, 184, 229}, 1, true);
    ui.Click({5, 5}, VXUI::kRightButton);
    EXPECT_THAT(Views<CColorPicker>(), testing::IsEmpty());
    ui.Click({5, 5});
    ui.Click({140, 215});
    EXPECT_EQ(effect.getParameter(1), TestEffect::kDefault);
    EXPECT_EQ(editor.m_nLastEditedParam, 1);
    ui.Click({105, 205});
    EXPECT_EQ(effect.getParameter(1), 120 / 128.0f);
}

TEST_F(ColorControls, SwatchesShareAPicker) {
    CColorPicker* picker = editor.AddColorPicker(kPickerArea, 0, true);
    picker->setHiddenDisabled(true);
    editor.AddPickableColor({0, 0, 20, 20}, picker, 2);
    effect.setParameter(2, 0.5f);
    ui.Click({5, 5});
    EXPECT_EQ(editor.messages.at(0).message, ControlMessage::ColorPickerOpening);
    EXPECT_EQ(picker->getValue(), 0.5f);
    EXPECT_FALSE(picker->isHidden());
    ui.Click({105, 55});
    EXPECT_EQ(effect.getParameter(2), 0.0f);
    EXPECT_EQ(effect.getParameter(0), TestEffect::kDefault);
}

TEST_F(ColorControls, APalettePickerShowsABarForEachAndAnswersItsRow) {
    editor.AddColorBoundaryPicker({0, 10, 100, 85}, &kCorrelationPalettes, 0);
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.At(0, 10), kBlackCColor);
    EXPECT_EQ(picture.At(0, 11), CColor(200, 0, 0));
    EXPECT_EQ(picture.At(0, 79), CColor(200, 200, 0));
    for (const auto& [y, value] : {std::pair{12, 0.0f}, {45, 0.5f}, {75, 1.0f}, {84, 1.0f}}) {
        ui.Click({50, y});
        EXPECT_EQ(effect.getParameter(0), value) << y;
    }
}

TEST_F(ColorControls, ColourBarsRunUpwardsAndToTheRight) {
    struct Bars : VXUI::CView {
        using CView::CView;
        void drawOGL() override {
            const Palette blackThenWhite = kLevelPalettes.palettes[8];
            VXUI::glFillRect(size, kRedCColor);
            DrawSmoothColourBarVert({0, 0, 5, 16}, blackThenWhite, 0.0f, 1.0f);
            DrawSmoothColourBarHoriz({10, 0, 26, 5}, blackThenWhite, 0.0f, 1.0f);
        }
    };
    ui.Add<Bars>(CRect{0, 0, 30, 20});
    Picture expected(30, 20, kRedCColor);
    expected.Fill({0, 0, 5, 6}, kWhiteCColor).Fill({0, 6, 5, 16}, kBlackCColor);
    expected.Fill({10, 0, 20, 5}, kBlackCColor).Fill({20, 0, 26, 5}, kWhiteCColor);
    EXPECT_EQ(ui.Draw().Crop({0, 0, 30, 20}), expected);
}

using OwnerDraw = EditorTest;

TEST_F(OwnerDraw, TheFrameTicksAtMostEvery20MsAndNeverFromInsideItself) {
    auto* control = ui.Add<CLayeredOwnerDrawControl>(CRect{}, &editor, &editor);
    EXPECT_EQ(control->GetEffect(), &effect);
    const auto drawsAt = [&](uint32_t tick) {
        const int64_t before = ui.Frame()->getDrawCount();
        clock.SetTick(tick);
        control->doIdleStuff();
        return ui.Frame()->getDrawCount() - before;
    };
    EXPECT_EQ(drawsAt(0U - 10), 1);
    EXPECT_EQ(drawsAt(0U - 5), 0);
    EXPECT_EQ(drawsAt(9), 0);
    EXPECT_EQ(drawsAt(10), 1);
    editor.onIdle = [&] { drawsAt(2000); };
    EXPECT_EQ(drawsAt(1000), 1);
}

}  // namespace
