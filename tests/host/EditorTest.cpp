// The built host and library as a user meets them: real X events in, pixels and the saved chunk out.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/EditorPoints.h"
#include "host/LiveEditor.h"
#include "host/SoundFiles.h"
#include "support/FreshSettings.h"

namespace {

using namespace points;

constexpr CRect kNameField{250, 6, 476, 26};

class HostEditor : public testing::Test {
protected:
    LiveEditor Start(std::vector<std::string> arguments = {}) {
        return {folder.Path(), std::move(arguments)};
    }

    static void GoToOptions(LiveEditor& editor) {
        editor.Click(kLogo);
        ASSERT_TRUE(editor.ComesToShow(ShowsBack));
        editor.Click(kOptionsButton);
        ASSERT_TRUE(editor.ComesToShow(ShowsOptions));
    }

    FreshSettings settings;
    TempFolder folder;
};

TEST_F(HostEditor, ASwitchADragAndTheWheelEndUpInTheChunk) {
    LiveEditor editor = Start({"--set", "LinearWidth=0.5", "--set", "SplitDelayTime=0.5"});
    editor.Click(kMono);
    editor.Drag(kWidthDial, kWidthDial - CPoint{0, 50});
    editor.Wheel(kAcuity, -2);

    auto saved = editor.Finish();
    EXPECT_EQ(saved["Mono"], 1);
    EXPECT_NEAR(saved["LinearWidth"], 0.75, 1e-5);
    EXPECT_NEAR(saved["SplitDelayTime"], 0.3, 1e-5);
}

TEST_F(HostEditor, ALinkedHandleTakesItsPartnerAlong) {
    LiveEditor editor = Start({"--set", "Link=0", "--set", "Width=0.5", "--set", "SplitDelayMix=0.25"});
    editor.Click(kLink);
    editor.Drag({165, 83}, {120, 151});  // the IID arm's outer end, from 30 to 45 degrees

    auto saved = editor.Finish();
    EXPECT_NEAR(saved["Width"], 0.75, 1e-4);
    EXPECT_NEAR(saved["SplitDelayMix"], 0.5, 1e-4);
}

TEST_F(HostEditor, UndoAndRedoTakeAWholeGestureAtATime) {
    LiveEditor editor = Start({"--set", "LinearWidth=0.5"});
    editor.Click(kMono);
    editor.Drag(kWidthDial, kWidthDial - CPoint{0, 50});
    editor.Click(kUndo);
    editor.Click(kUndo);
    editor.Click(kRedo);

    auto saved = editor.Finish();
    EXPECT_EQ(saved["Mono"], 1);
    EXPECT_EQ(saved["LinearWidth"], 0.5);
}

TEST_F(HostEditor, BIsACopyThatCanBeEditedApartFromA) {
    LiveEditor editor = Start({"--set", "LinearWidth=0.25"});
    editor.Click(kCopy);
    editor.Click(kABSwitch);
    editor.Click(kMono);
    editor.Click(kABSwitch);

    auto saved = editor.Finish();
    EXPECT_EQ(saved["B_LinearWidth"], 0.25);
    EXPECT_EQ(saved["B_Mono"], 1);
    EXPECT_EQ(saved["Mono"], 0);
}

TEST_F(HostEditor, APresetFromTheBrowserIsLoadedAndNamed) {
    LiveEditor editor = Start();
    const Picture firstName = editor.Look().Crop(kNameField);
    editor.Click(kPresetList);
    editor.Click(kSecondProgram);
    editor.Click(kCloseBrowser);
    EXPECT_NE(editor.Look().Crop(kNameField), firstName);
    editor.Click(kMono);

    auto saved = editor.Finish();
    EXPECT_EQ(saved["Width"], 0.9f);
    EXPECT_EQ(saved["SplitDelayTime"], 0.1f);
    EXPECT_EQ(saved["Mono"], 1) << "the browser has let go of the mouse";
}

// The chunk holds no name, so the second program is given the name of the first, which then looks the same.
TEST_F(HostEditor, ATypedNameStaysWithItsProgram) {
    constexpr CPoint kPrevious{238, 15};
    constexpr CPoint kNext{486, 15};
    LiveEditor editor = Start();
    const Picture firstName = editor.Look().Crop(kNameField);
    editor.Click(kNext);
    ASSERT_NE(editor.Look().Crop(kNameField), firstName);

    editor.Click(kProgramName);
    editor.Send("type Tickle my beats");
    editor.Send("key Return");
    editor.Click(kNext);
    ASSERT_NE(editor.Look().Crop(kNameField), firstName);
    editor.Click(kPrevious);
    EXPECT_EQ(editor.Look().Crop(kNameField), firstName);
    EXPECT_EQ(editor.Finish()["Width"], 0.9f);
}

TEST_F(HostEditor, TheLogoFlipsAndOptionsAreStillSetAtTheNextStart) {
    constexpr CRect kOptionFace{322, 124, 340, 137};
    constexpr CRect kAnalysisFace{295, 333, 345, 342};

    const auto look = [](const LiveEditor& editor, const CRect& face) { return editor.Look().Crop(face); };
    Picture analysisOff(0, 0);
    Picture optionOff(0, 0);
    {
        LiveEditor editor = Start();
        const Picture analysisOn = look(editor, kAnalysisFace);
        editor.Click(kAnalysis);
        analysisOff = look(editor, kAnalysisFace);
        EXPECT_GT(analysisOff.Distance(analysisOn), 30);

        GoToOptions(editor);
        const Picture optionOn = look(editor, kOptionFace);
        editor.Click(kCacheTextures);
        editor.Click(kMono);  // out of reach
        optionOff = look(editor, kOptionFace);
        EXPECT_GT(optionOff.Distance(optionOn), 30);

        editor.Click(kReturnFromOptions);
        ASSERT_TRUE(editor.ComesToShow(std::not_fn(ShowsBack)));
        EXPECT_EQ(editor.Finish()["Mono"], 0);
    }
    LiveEditor editor = Start();
    EXPECT_LE(look(editor, kAnalysisFace).Distance(analysisOff), 2);
    GoToOptions(editor);
    editor.Click(kMono);
    EXPECT_LE(look(editor, kOptionFace).Distance(optionOff), 2);
}

TEST_F(HostEditor, SoundOnOneSideLightsThatSideAndDrawsTheCursorThere) {
    constexpr std::array<CRect, 2> kFanSides{{{50, 130, 310, 280}, {330, 130, 590, 280}}};
    constexpr std::array<CRect, 2> kBalanceEnds{{{44, 408, 120, 409}, {518, 408, 594, 409}}};
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        Sound sound = NoiseSound(2, 48000);
        std::ranges::fill(sound.channels[1 - side], 0.0f);
        WriteSound(folder / "in.wav", sound);
        const LiveEditor editor = Start({"in.wav", "--set", "Bypass=1"});

        EXPECT_TRUE(editor.ComesToShow([&](const Picture& picture) {
            const auto isCursor = [](CColor pixel) { return pixel.red > 120 && pixel.red == pixel.blue; };
            return std::ranges::any_of(picture.Crop(kBalanceEnds[side]).pixels, isCursor) &&
                   Glow(picture, kFanSides[side]) > 200 && Glow(picture, kFanSides[1 - side]) == 0;
        }));
    }
}

}  // namespace
