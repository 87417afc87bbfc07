#include "EditorTest.h"
#include "Helpers/base/ProcessOptions.h"

namespace {

using testing::ElementsAre;
using BackViews = EditorTest;

constexpr CRect kPanel{110, 20, 530, 415};
constexpr const char* kReturn = "Click here to return to main interface";

TEST_F(BackViews, ButtonsLeadFromTheAboutPageToTheOptionsAndBackToTheFront) {
    const TestImage logo(128, Picture(32, 32, kBlueCColor));
    ui.Click(editor.FlipPoint());
    Wait();
    EXPECT_THAT(Texts(), ElementsAre("VEXMO Audio TestProduct", "VST Plugin", testing::_, testing::_,
                                     "www.vexmo.example", kReturn, "Options"));
    ExpectTextsApartWithin(kPanel);
    EXPECT_EQ(ui.Draw().Count(kBlueCColor), 32 * 32);

    ClickButton("Options");
    Wait();
    EXPECT_THAT(Texts(), ElementsAre("VEXMO Audio TestProduct", "Options", "Cache Textures", "on",
                                     "(requires re-open)", "Profiling Info", "off", kReturn));
    ExpectTextsApartWithin(kPanel);
    ClickButton("on");
    EXPECT_EQ(effect.GetParamById(kFirstPersistentParam), 0.0f);

    ClickButton(kReturn);
    Wait();
    EXPECT_THAT(Texts(), testing::IsEmpty());

    editor.m_bOptionsButtonOnAbout = false;
    ui.Click(editor.FlipPoint());
    Wait();
    EXPECT_EQ(Texts().back(), kReturn);
    EXPECT_EQ(Texts()[1], "VST Plugin");
}

TEST_F(BackViews, ThePageDimsAFrontViewThatFollowsTheEffectButTakesNoInput) {
    ui.Build([&] {
        editor.AddAnimKnob({10, 10}, kKnobImage, 0, kKnobFrames);
        editor.AddTextEdit({10, 40, 90, 55}, "", 1, VXUI::EOGLFont::Small, VXUI::CHoriTxtAlign::Left);
        editor.m_placementOffset = {50, 50};
    });
    editor.GotoBackViewType(Page::Custom);
    Wait();
    EXPECT_THAT(Texts(), ElementsAre("VEXMO Audio TestProduct"));

    ui.Drag({{15, 15}, {15, -100}});
    ui.Wheel({15, 15}, 1.0f);
    ui.Key(KeyCode::kTab);
    ui.Key(KeyCode::kUp);
    EXPECT_EQ(ui.Frame()->getFocusView(), nullptr);
    EXPECT_EQ(effect.getParameter(0), TestEffect::kDefault);

    effect.setParameter(0, 0.0f);
    const Picture picture = ui.Draw();
    EXPECT_NEAR(picture.At(15, 15).red, 127, 1);
    EXPECT_EQ(picture.Crop({100, 0, 640, 435}).InkBounds(), kPanel.movedBy({-100, 0}));
}

TEST(SmallBackView, StartsAtTheTop) {
    EditorRig ui(500, 419);
    ui.editor.AddBackViews(Page::About);
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.InkBounds(), CRect(40, 0, 460, 419));
    EXPECT_GT(picture.Crop({0, 3, 500, 21}).Count(kWhiteCColor), 0);
}

TEST_F(BackViews, MoreTextsThanTheListHoldsAreStillShown) {
    for (int line = 0; line < 25; ++line) {
        editor.AddBackText("line", VXUI::EOGLFont::Small, VXUI::CHoriTxtAlign::Left);
    }
    EXPECT_EQ(Texts().size(), 25U);
    EXPECT_EQ(editor.m_nBackTexts, 20);
}

TEST_F(BackViews, ATitleTextFlipsInPlaceOfTheInvisibleArea) {
    editor.m_bShowTitleText = true;
    editor.AddFrontViews();
    ClickButton("Vexmo Audio - VST Plugin");
    Wait();
    EXPECT_FALSE(editor.IsFrontShown());
}

TEST_F(BackViews, ProfilingLinesComeWithTheNextFrontViewAndStayInTheCorner) {
    ui.Build([&] { editor.AddStaticRect({0, 0, 640, 435}, kBlueCColor); });
    editor.AddBackViews(Page::Options);
    ClickButton("off");
    EXPECT_FALSE(g_bProfiling);

    editor.AddFrontViews();
    EXPECT_TRUE(g_bProfiling);
    ui.Draw();
    EXPECT_EQ(ui.Draw().InkBounds(kBlueCColor), CRect(0, 0, 200, 4 * 15));

    FlipEditor::glDebugPrintf(&editor, "%5000s", "far too long");
    FlipEditor::glDebugPrintf(&editor, nullptr);
    EXPECT_EQ(editor.m_debugRect.top, 5 * 15);

    effect.m_processTime.AddSample(10000);
    EXPECT_EQ(ui.Draw().InkBounds(kBlueCColor).bottom, 5 * 15)
        << "a measured time adds the highest sample rate";
}

}  // namespace
