#include "EditorTest.h"
#include "Helpers/controls/InvisibleButton.h"
#include "Helpers/controls/OnOffButtonExtended.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "Helpers/controls/StateButtons.h"
#include "Helpers/editor/ColorControls.h"
#include "support/MessageLog.h"
#include "toolkit/Buttons.h"

namespace {

using Factories = EditorTest;

constexpr auto kFont = VXUI::EOGLFont::Small;
constexpr auto kLeft = VXUI::CHoriTxtAlign::Left;
constexpr std::array<const char*, 6> kItems{"a", "b", "c", "d", "e", nullptr};

TEST_F(Factories, EachPlacesSizesBindsAndDrawsItsControl) {
    constexpr CPoint kAt{10, 20};
    constexpr CRect kArea = CRect::At(kAt, 100, 100);
    constexpr long kTag = 3;
    constexpr float kSecondEntry = 1.5f;  // a menu goes by the whole part
    struct Case {
        const char* name;
        std::function<VXUI::CControl*()> make;
        CPoint size = {100, 100};
        float value = TestEffect::kDefault;
        bool draws = true;
    };
    FlipEditor& e = editor;
    const std::vector<Case> cases{
        {"knob", [&] { return e.AddAnimKnob(kAt, kKnobImage, kTag, 3); }, {20, 33}},
        {"on/off", [&] { return e.AddOnOffButton(kAt, kSwitchImage, kTag); }, {20, 20}},
        {"kick", [&] { return e.AddKickButton(kAt, kSwitchImage, kTag); }, {20, 20}},
        {"states", [&] { return e.AddFiniteStatesButton(kAt, kKnobImage, 5, kTag); }, {20, 20}},
        {"radio", [&] { return e.AddRadioButton(kAt, kSwitchImage, 5, 1, kTag); }, {20, 20}},
        {"invisible", [&] { return e.AddInvisibleButton(kArea, kTag); }, {100, 100}, 0.25f, false},
        {"bitmap", [&] { return e.AddStaticBitmap(kAt, kSwitchImage); }, {20, 40}, 0.0f},
        {"rect", [&] { return e.AddStaticRect(kArea, kRedCColor); }, {100, 100}, 0.0f},
        {"text", [&] { return e.AddStaticText(kArea, "x", kFont, kLeft); }, {100, 100}, 0.0f},
        {"edit", [&] { return e.AddTextEdit(kArea, "x", kTag, kFont, kLeft); }},
        {"slider", [&] { return e.AddHorizontalSliderNoBackground(kArea, kSwitchImage, kTag, 0, 0, {}); }},
        {"fader", [&] { return e.AddVerticalSliderNoBackground(kArea, kSwitchImage, kTag, 0, 0, {}); }},
        {"menu", [&] { return e.AddOptionMenu(kArea, kItems.data(), kTag); }, {100, 100}, kSecondEntry},
        {"bitmap menu",
         [&] { return e.AddOptionMenu(kAt, kItems.data(), kSwitchImage, -1, kTag, kFont); },
         {20, 40},
         kSecondEntry},
        {"text button", [&] { return e.AddTextButton(kArea, "x", kFont, kTag); }, {100, 100}, 0.0f},
        {"drag", [&] { return e.AddTextDrag(kArea, kTag, kFont, -1, CTextDrag::ETextDragType::Linear); }},
        {"swatch", [&] { return e.AddPickableColor(kArea, CRect{}, kTag, false); }},
        {"picker", [&] { return e.AddColorPicker(kArea, kTag, true); }},
        {"palettes", [&] { return e.AddColorBoundaryPicker(kArea, &kLevelPalettes, kTag); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXUI::CControl* control = nullptr;
        ui.Build([&] {
            editor.m_placementOffset = {5, 7};
            control = c.make();
        });
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getViewSize(), CRect::At({15, 27}, c.size.h, c.size.v));
        EXPECT_EQ(control->getValue(), c.value);

        const CRect ink = ui.Draw().InkBounds();
        CRect inside = ink;
        inside.bound(control->getViewSize());
        EXPECT_EQ(ink.isEmpty(), !c.draws);
        EXPECT_TRUE(ink.isEmpty() || inside == ink) << testing::PrintToString(ink);
    }
}

TEST_F(Factories, ASlidersHandleTravelsTheAdjustedTrack) {
    editor.AddHorizontalSliderNoBackground({100, 0, 200, 40}, kSwitchImage, 0, 0, -10, {3, 0});
    editor.AddVerticalSliderNoBackground({0, 100, 20, 200}, kSwitchImage, 0, 0, 0, {});
    effect.setParameter(0, 1.0f);
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.Crop({100, 0, 300, 100}).InkBounds(), CRect(73, 0, 93, 40));
    EXPECT_EQ(picture.Crop({0, 100, 100, 300}).InkBounds(), CRect(0, 0, 20, 40));
}

TEST_F(Factories, ControlsStartAtTheirParametersValueAndResetToItsDefault) {
    effect.setParameter(2, 1.0f);
    editor.AddAnimKnob({0, 0}, kKnobImage, 2, kKnobFrames);
    editor.AddOnOffButton({20, 0}, kSwitchImage, kFirstPersistentParam);
    editor.AddOnOffButton({40, 0}, kSwitchImage, kFirstTransientParam);
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.At(5, 5), kWhiteCColor);
    EXPECT_EQ(picture.At(25, 5), kGreenCColor);
    EXPECT_EQ(picture.At(45, 5), kRedCColor);

    ui.Click({5, 5}, kLeftButton | kControl);
    EXPECT_EQ(effect.getParameter(2), TestEffect::kDefault);
}

TEST_F(Factories, ABitmapIsLoadedOnceUntilTheEditorCloses) {
    const VXUI::Ref<VXUI::CBitmap> first = editor.AddOnOffButton({}, kSwitchImage, 0)->getBackground();
    EXPECT_EQ(editor.AddKickButton({}, kSwitchImage, 1)->getBackground(), first.get());
    ui.Open();
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_NE(editor.GetBitmap(kSwitchImage), first.get());
}

TEST_F(Factories, TheBitmapCacheReportsItsLimitAndKeepsWhatItHas) {
    const MessageLog log;
    for (long id = 1; id <= NUM_GENERIC_BITMAPS; ++id) {
        ASSERT_NE(editor.GetBitmap(id), nullptr);
    }
    EXPECT_EQ(editor.AddAnimKnob({}, 500, 0, 2), nullptr);
    EXPECT_TRUE(editor.GetBitmap(kKnobImage)->isLoaded());
    ASSERT_EQ(log.entries.size(), 1U);
    EXPECT_THAT(log.entries[0].text,
                testing::MatchesRegex("Helpers/editor/BitmapCache\\.cpp\\([0-9]+\\): FlipEditor::GetBitmap "
                                      "expression='m_nGenericBitmapsAdded < NUM_GENERIC_BITMAPS'"));
}

TEST_F(Factories, TheSlotsReportTheirLimitAndAFreedOneIsUsedAgain) {
    const MessageLog log;
    std::vector<CInvisibleButton*> buttons(NUM_GENERIC_CONTROLS + 1);
    std::ranges::generate(buttons, [&] { return editor.AddInvisibleButton({}, 0); });
    ASSERT_EQ(log.entries.size(), 1U);
    EXPECT_THAT(log.entries[0].text,
                testing::MatchesRegex("Helpers/editor/ControlSlots\\.cpp\\([0-9]+\\): "
                                      "FlipEditor::UseGenericControlSlot "
                                      "expression='m_nGenericControlsAdded < NUM_GENERIC_CONTROLS'"));

    editor.RemoveGenericControl(buttons[7]);
    const CInvisibleButton* successor = editor.AddInvisibleButton({}, 0);
    effect.setParameter(0, 1.0f);
    EXPECT_EQ(successor->getValue(), 1.0f);
    EXPECT_EQ(buttons[NUM_GENERIC_CONTROLS - 1]->getValue(), 1.0f);
    EXPECT_EQ(buttons[NUM_GENERIC_CONTROLS]->getValue(), TestEffect::kDefault);
}

}  // namespace
