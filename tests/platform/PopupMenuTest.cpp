#include "WindowFixture.h"
#include "platform/PopupMenu.h"

using namespace platform;

namespace {

using Kind = MenuItem::Kind;

class PopupMenus : public WindowFixture {
protected:
    static constexpr Point kCorner{60, 70};

    // Opens the menu from a press, as a control does, and answers the id picked, or -1.
    int Pick(const std::vector<InputStep>& gesture) {
        std::optional<int> answer;
        recorder.onPress = [&] { answer = RunPopupMenu(gl->Handle(), kCorner, items).value_or(-1); };
        std::vector<InputStep> steps{{At({10, 10}) + "click 1"}, {"", IsPopupMenuOpen}};
        steps.insert(steps.end(), gesture.begin(), gesture.end());
        steps.push_back({"", [&] { return answer.has_value(); }});
        SendInputSteps(steps);
        return *answer;
    }

    std::vector<MenuItem> items{
        {.text = "First & @best", .id = 0, .ticked = true},
        {.kind = Kind::Separator},
        {.kind = Kind::Title, .text = "Title", .id = 2},
        {.kind = Kind::Greyed, .text = "Greyed", .id = 3},
        {.kind = Kind::Submenu,
         .text = "More",
         .id = 4,
         .items = {{.text = "A", .id = 6}, {.text = "B", .id = 7}}},
        {.text = "Last", .id = 5},
    };
};

}  // namespace

TEST_F(PopupMenus, OpenAtTheGivenPlaceAndAnswerTheItemClicked) {
    EXPECT_EQ(Pick({{At({kCorner.x + 8, kCorner.y + 8}) + "click 1"}}), 0);
    EXPECT_EQ(Pick({{At({kCorner.x - 8, kCorner.y + 8}) + "click 1"}}), -1);
    EXPECT_EQ(recorder.heard.size(), 2U);  // neither click in the menu reached the window
}

TEST_F(PopupMenus, OnlyChoicesCanBePicked) {
    EXPECT_EQ(Pick({{"key Down key Down key Down key Return"}}), 5);
    EXPECT_EQ(Pick({{"key Down key Down"}, {"key Right key Down key Return"}}), 7);
    EXPECT_EQ(Pick({{"key Down key Escape"}}), -1);
}

TEST_F(PopupMenus, TheEndOfAMenuTallerThanTheScreenCanBeReached) {
    items.clear();
    for (int id = 0; id < 200; ++id) {
        items.push_back({.text = std::to_string(id), .id = id});
    }
    // Whatever lies at the bottom of the screen once the keys have gone all the way down.
    const std::string bottom = std::to_string(ScreenRectOf(gl->Handle()).x + kCorner.x + 8) + " 1000";
    EXPECT_GE(Pick({{"key --delay 0 --repeat 200 Down"}, {"mousemove " + bottom + " click 1"}}), 197);
}

TEST_F(PopupMenus, TheWindowTicksOnAndMayBeDestroyedMeanwhile) {
    recorder.onTimer = [&] {
        if (IsPopupMenuOpen()) {
            top.reset();
        }
    };
    gl->StartTimer(1);
    EXPECT_FALSE(RunPopupMenu(gl->Handle(), kCorner, items));
    EXPECT_FALSE(top);
    EXPECT_FALSE(IsPopupMenuOpen());
}
