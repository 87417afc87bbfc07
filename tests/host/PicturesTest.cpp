// Every face of the editor as the user sees it while the built-in loop plays. To look at them, or to renew
// the front view in the documents:
//
//     PICTURES=/tmp/pictures build/tests/host_tests --gtest_filter='EditorPictures.*'
//     cp /tmp/pictures/front-view.png docs/

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/EditorPoints.h"
#include "host/LiveEditor.h"
#include "support/FreshSettings.h"

namespace {

using namespace points;

constexpr CRect kFan{60, 60, 580, 270};  // above the dial

/// The fill of the box that a view without a drawing of its own shows, over anything dark.
bool IsPlaceholder(CColor pixel) {
    constexpr int kLeast = 50;
    constexpr int kLikeness = 40;
    return pixel.red > kLeast && pixel.blue > kLeast && 3 * pixel.green < std::min(pixel.red, pixel.blue) &&
           std::abs(pixel.red - pixel.blue) < kLikeness;
}

class EditorPictures : public testing::Test {
protected:
    LiveEditor Start(std::vector<std::string> arguments = {}) {
        return {folder.Path(), std::move(arguments)};
    }

    /// The picture, once it fulfils `condition`. Every face is drawn in full, without a placeholder.
    static Picture Take(const LiveEditor& editor, const std::string& name,
                        const std::function<bool(const Picture&)>& condition) {
        EXPECT_TRUE(editor.ComesToShow(condition)) << name;
        Picture picture = editor.Look();
        EXPECT_EQ(std::ranges::count_if(picture.pixels, IsPlaceholder), 0) << name;
        if (const char* pictures = std::getenv("PICTURES")) {
            picture.SavePng(std::string(pictures) + "/" + name + ".png");
        }
        return picture;
    }

    static void Flip(LiveEditor& editor) {
        editor.Click(kLogo);
        ASSERT_TRUE(editor.ComesToShow(ShowsBack));
    }

    static void Return(LiveEditor& editor) {
        editor.Click(kReturnFromOptions);
        ASSERT_TRUE(editor.ComesToShow(std::not_fn(ShowsBack)));
    }

    FreshSettings settings;
    TempFolder folder;
};

const auto kSounding = [](const Picture& picture) { return Glow(picture, kFan) > 500; };
const auto kAnything = [](const Picture&) { return true; };

TEST_F(EditorPictures, TheFrontTheBrowserAndTheBackAreDrawnInFull) {
    LiveEditor editor = Start();
    Take(editor, "front-view", kSounding);
    editor.Click(kPresetList);
    Take(editor, "preset-browser", kAnything);
    editor.Click(kCloseBrowser);

    Flip(editor);
    Take(editor, "about", kAnything);
    editor.Click(kOptionsButton);
    Take(editor, "options", ShowsOptions);
    editor.Click(kProfilingInfo);
    Return(editor);
    Take(editor, "profiling", kSounding);
    editor.Finish();
}

TEST_F(EditorPictures, WithoutCachedTexturesOrAnalysisTheFrontIsDrawnInFull) {
    {
        LiveEditor editor = Start();
        Flip(editor);
        editor.Click(kOptionsButton);
        ASSERT_TRUE(editor.ComesToShow(ShowsOptions));
        editor.Click(kCacheTextures);
        Return(editor);
        editor.Finish();
    }
    LiveEditor editor = Start();
    Take(editor, "cache-textures-off", kSounding);
    editor.Click(kAnalysis);
    Take(editor, "analysis-off", [](const Picture& picture) { return Glow(picture, kFan) == 0; });
    editor.Finish();
}

TEST_F(EditorPictures, WithDynamicsOnTheFrontIsDrawnInFull) {
    LiveEditor editor = Start({"--set", "Dynamics=1"});
    Take(editor, "dynamics-on", kSounding);
    editor.Finish();
}

}  // namespace
