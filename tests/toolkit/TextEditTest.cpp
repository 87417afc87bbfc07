#include "support/ControlTest.h"
#include "support/RealInput.h"
#include "toolkit/TextEdit.h"

namespace VXUI {
namespace {

constexpr CRect kArea{20, 20, 120, 40};
constexpr CPoint kInside{30, 30};
constexpr CPoint kOutside{150, 100};

/// Notes the messages of its children.
struct ListeningPanel : CViewContainer {
    using CViewContainer::CViewContainer;

    long notify(CView* sender, const char* message) override {
        heard.emplace_back(message);
        return CViewContainer::notify(sender, message);
    }

    std::vector<std::string> heard;
};

class TextEdit : public ControlTest {
protected:
    /// The picture of an edit that simply holds `text`.
    Picture PictureOf(std::string_view text) {
        auto* plain = Place<CTextEdit>(kArea, text);
        Picture picture = ui.Draw();
        ui.Frame()->removeView(plain, true);
        return picture;
    }
};

TEST_F(TextEdit, KeepsAtMost255CharactersAndIsDirtyOnlyAfterAChange) {
    auto* edit = Place<CTextEdit>(kArea, std::string(300, 'a'));
    EXPECT_EQ(edit->getText(), std::string(255, 'a'));
    ui.Draw();
    edit->setText(std::string(400, 'a'));
    edit->setFontColor(kWhiteCColor);
    EXPECT_FALSE(edit->isDirty());
    edit->setText({});
    EXPECT_TRUE(edit->isDirty());

    EXPECT_FALSE(CParamDisplay(kArea, nullptr, CParamDisplay::kStartsClean).isDirty());
}

TEST_F(TextEdit, DrawsItsTextInItsColoursAndAlwaysInTheSmallFont) {
    auto* edit = Place<CTextEdit>(kArea, "Wide");
    edit->setBackColor(kBlueCColor);
    edit->setFontColor(kYellowCColor);
    edit->setHoriAlign(CHoriTxtAlign::Right);
    const Picture picture = ui.Draw();
    EXPECT_EQ(picture.InkBounds(), kArea);
    EXPECT_GT(picture.Count(kYellowCColor), 20);
    EXPECT_NEAR(picture.Crop(kArea).InkBounds(kBlueCColor).right, kArea.width(), 2);

    edit->setFont(EOGLFont::Large);
    EXPECT_EQ(ui.Draw(), picture);
}

TEST_F(TextEdit, ValueConvertersReplaceTheTextAndTextConvertersOnlyItsLook) {
    auto* edit = Place<CTextEdit>(kArea, "text");
    edit->setValue(0.5f);
    edit->setStringConvert([](float value, std::span<char> text) { FormatText(text, "%g dB", value); });
    EXPECT_EQ(ui.Draw(), PictureOf("0.5 dB"));
    EXPECT_EQ(edit->getText(), "0.5 dB");

    edit->setTextEditConvert(
        [](std::string_view text, std::span<char> shown) { CopyText(shown, text.substr(4)); });
    EXPECT_EQ(ui.Draw(), PictureOf("dB"));
    std::string mask = "***";
    edit->setTextEditConvert([](std::string_view, std::span<char> shown,
                                void* data) { CopyText(shown, *static_cast<std::string*>(data)); },
                             &mask);
    EXPECT_EQ(ui.Draw(), PictureOf("***"));
    EXPECT_EQ(edit->getText(), "0.5 dB");
}

TEST_F(TextEdit, AClickElsewhereEndsTheEditWithOneBracketAndOneReportAndTellsTheContainer) {
    auto* panel = ui.Add<ListeningPanel>(CRect{0, 0, 200, 160}, ui.Frame(), nullptr);
    auto* edit = panel->emplaceView<CTextEdit>(kArea, &log, kTag, "text");
    ui.Click(kInside);
    ASSERT_TRUE(edit->isEditing());
    CPoint where = kInside;
    edit->mouse(nullptr, where, kLeftButton);
    EXPECT_EQ(log.Take(), Lines{"begin 3"});

    ui.Click(kOutside);
    EXPECT_EQ(log.Take(), (Lines{"end 3", "0"}));
    EXPECT_FALSE(edit->isEditing());
    EXPECT_FALSE(edit->bWasReturnPressed);
    EXPECT_EQ(edit->getText(), "text");
    EXPECT_EQ(panel->heard, std::vector<std::string>{kMsgLooseFocus});
}

TEST_F(TextEdit, CanAskForADoubleClick) {
    const auto* edit = Place<CTextEdit>(kArea, "", nullptr, CTextEdit::kOpensOnDoubleClick);
    ui.Click(kInside);
    clock.Advance(platform::kDoubleClickMs);
    ui.Click(kInside);
    EXPECT_FALSE(edit->isEditing());
    ui.Click(kInside);
    EXPECT_TRUE(edit->isEditing());
}

TEST_F(TextEdit, AnEditThatLosesItsViewOrWindowClosesItsBracketAndReportsNothing) {
    const std::function<void()> interruptions[] = {
        [this] { ui.Frame()->removeAll(true); },
        [this] { ui.editor.close(); },
        [this] {
            ui.host.reset();
            ui.editor.close();
        },
    };
    for (const auto& interrupt : interruptions) {
        ui.editor.open(ui.host->Handle());
        const Ref<CTextEdit> edit = Place<CTextEdit>(kArea, "text");
        ui.Click(kInside);
        interrupt();
        EXPECT_FALSE(edit->isEditing());
        edit->looseFocus(nullptr);
        EXPECT_EQ(log.Take(), OneEdit({}));
    }
}

TEST(RealTextEdit, TakesTypingOverItsPlaceInAContainerUntilReturn) {
    OpenFrame ui(200, 160);
    ControlLog log(ui.editor);
    auto* panel = ui.Add<CViewContainer>(CRect{40, 70, 200, 160}, ui.Frame(), nullptr);
    const Ref<CTextEdit> edit = panel->emplaceView<CTextEdit>(kArea, &log, 3, "old");

    SendInput(MoveTo(ui.Frame()->getWindow(), {70, 100}) + "click 1");
    ASSERT_TRUE(PumpUntil([&] { return edit->isEditing(); }));
    SendInput("type Wid");
    // A click right of the text only moves the caret, provided that the field lies there.
    SendInput(MoveTo(ui.Frame()->getWindow(), {155, 100}) + "click 1 type er");
    EXPECT_EQ(edit->getText(), "old");

    log.onValue = [&] { ui.editor.close(); };
    SendInput("key Return");
    ASSERT_TRUE(PumpUntil([&] { return !edit->isEditing(); }));
    EXPECT_EQ(edit->getText(), "Wider");
    EXPECT_TRUE(edit->bWasReturnPressed);
    EXPECT_EQ(log.Take(), (ControlLog::Lines{"begin 3", "end 3", "0"}));
}

}  // namespace
}  // namespace VXUI
