#include "WindowFixture.h"
#include "platform/EditField.h"

using namespace platform;
using testing::ElementsAre;

namespace {

class EditFields : public WindowFixture {
protected:
    static constexpr Rect kArea{20, 30, 150, 18};
    static constexpr uint32_t kBack = 0x000080;

    void Open(std::string_view text) {
        field = EditField::Create(gl->Handle(), kArea, text, style, [this](EditEnd end) {
            ends.push_back(end);
            result = field->Text();
            field.reset();
        });
    }

    // The middle of whatever is not background, or -1.
    int MiddleOfInk() const {
        const std::vector<uint32_t> pixels = ScreenPixels(ScreenRectOf(field->Handle()));
        int first = kArea.width;
        int last = -1;
        for (int i = 0; i < std::ssize(pixels); ++i) {
            if (pixels[i] != kBack) {
                first = std::min(first, i % kArea.width);
                last = std::max(last, i % kArea.width);
            }
        }
        return last < 0 ? -1 : (first + last) / 2;
    }

    EditFieldStyle style{.textColor = {255, 255, 0}, .backColor = {0, 0, 128}};
    std::unique_ptr<EditField> field;
    std::vector<EditEnd> ends;
    std::string result;
};

}  // namespace

TEST_F(EditFields, TypingReplacesTheTextAndReturnEndsTheEdit) {
    SendInput("mousemove 900 900");
    Open("Old name");
    SendInput("type Wide & warm");
    SendInput("key Tab key Escape key Up key BackSpace");
    EXPECT_TRUE(ends.empty());
    SendInput("key Return");
    EXPECT_THAT(ends, ElementsAre(EditEnd::ReturnKey));
    EXPECT_EQ(result, "Wide & war");
    EXPECT_TRUE(recorder.keysDown.empty());

    SendInput("key x");
    EXPECT_EQ(recorder.keysDown.size(), 1U);
}

TEST_F(EditFields, ClicksInsideStayInsideAndClicksOutsideReachTheParent) {
    style.align = TextAlign::Center;
    recorder.onPress = [&] { Open("Name"); };
    SendInput(At({25, 35}) + "click 1");
    recorder.onPress = [] {};
    SendInput("click 1 " + At({160, 35}) + "click 1 type s");
    EXPECT_EQ(field->Text(), "Names");
    SendInput(At({5, 5}) + "click 1");
    EXPECT_THAT(recorder.heard, ElementsAre("press 25,35 1", "press 5,5 1"));
    EXPECT_TRUE(ends.empty());
}

TEST_F(EditFields, LosingTheKeyboardEndsTheEditAndDoesNotWinItBack) {
    Open("Name");
    SendInput("type x");
    GiveKeyboardToAnotherProgram();
    ASSERT_TRUE(PumpUntil([&] { return !field; }));
    EXPECT_THAT(ends, ElementsAre(EditEnd::FocusLost));
    EXPECT_EQ(result, "x");

    ActivateWindow(gl->Handle());
    EXPECT_TRUE(OtherProgramHasKeyboard());
}

TEST_F(EditFields, TheLimitKeepsWholeCharactersAndRefusesTheNewest) {
    style.maxBytes = 5;
    Open("abcd\u00e9");
    EXPECT_EQ(field->Text(), "abcd");
    SendInput("key Home type 123");
    EXPECT_EQ(field->Text(), "1abcd");
}

TEST_F(EditFields, ShowTheirColoursAndAlignment) {
    const std::pair<TextAlign, int> cases[] = {
        {TextAlign::Left, 10}, {TextAlign::Center, 75}, {TextAlign::Right, 138}};
    for (const auto& [align, middle] : cases) {
        style.align = align;
        field.reset();
        Open("A much longer text");
        SendInput("type HH");
        EXPECT_NEAR(MiddleOfInk(), middle, 4);
        EXPECT_THAT(ScreenPixels(ScreenRectOf(field->Handle())), testing::Contains(0xffff00));
    }
}

TEST_F(EditFields, KeepTheirTextWhenTheParentGoes) {
    Open("Name");
    SendInput("type typed");
    top.reset();
    SendInput("key Return");
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(field->Handle(), nullptr);
    EXPECT_EQ(field->Text(), "typed");
}
