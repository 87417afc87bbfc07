#include <FL/Fl.H>
#include <FL/Fl_Window.H>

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

    /// Seven items in columns of three, with a submenu in the middle.
    void UseColumns() {
        items = {
            {.text = "One", .id = 0},
            {.text = "Two", .id = 1},
            {.kind = Kind::Greyed, .text = "Three", .id = 2},
            {.text = "Four", .id = 3, .startsColumn = true},
            {.kind = Kind::Submenu,
             .text = "Five",
             .id = 4,
             .items = {{.text = "A", .id = 10}, {.text = "B", .id = 11}}},
            {.kind = Kind::Separator},
            {.text = "Seven", .id = 6, .startsColumn = true},
        };
    }

    /// Notes where the menu that holds the pointer lies on the screen. For a step's condition.
    bool Measure() {
        shownMenu = Fl::grab();
        shown = {shownMenu->x(), shownMenu->y(), shownMenu->w(), shownMenu->h()};
        return true;
    }

    /// Puts the pointer at `where` in the menu that holds it; a negative x counts from its right edge.
    static bool PointInMenu(Point where) {
        const Fl_Window* menu = Fl::grab();
        const int x = where.x < 0 ? menu->x() + menu->w() + where.x : menu->x() + where.x;
        WarpPointer({x, menu->y() + where.y});
        return true;
    }

    Rect shown;
    const Fl_Window* shownMenu = nullptr;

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
    for (const bool columns : {false, true}) {
        if (columns) {
            SetUp();
            UseColumns();
        }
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
}

TEST_F(PopupMenus, WithColumnsStandSideBySide) {
    UseColumns();
    EXPECT_EQ(Pick({{"key Escape", [&] { return Measure(); }}}), -1);
    const Rect columns = shown;
    for (MenuItem& item : items) {
        item.startsColumn = false;
    }
    EXPECT_EQ(Pick({{"key Escape", [&] { return Measure(); }}}), -1);
    EXPECT_EQ(columns.x, shown.x);
    EXPECT_EQ(columns.y, shown.y);
    EXPECT_LT(10 * columns.height, 6 * shown.height);  // three rows, not six
    EXPECT_GT(2 * columns.width, 3 * shown.width);
}

TEST_F(PopupMenus, WithColumnsTakeTheArrowKeysAcrossThem) {
    UseColumns();
    EXPECT_EQ(Pick({{"key Down key Down key Down key Return"}}), 3);
    EXPECT_EQ(Pick({{"key Down key Right key Right key Return"}}), 6);
    EXPECT_EQ(Pick({{"key Up key Left key Return"}}), 3);
    EXPECT_EQ(Pick({{"key Down key Right key Down key Right", [&] { return Measure(); }},
                    {"key Down key Return", [&] { return Fl::grab() != shownMenu; }}}),
              10);
    EXPECT_EQ(Pick({{"key Down key Right key Escape"}}), -1);
}

TEST_F(PopupMenus, WithColumnsAnswerTheItemClicked) {
    UseColumns();
    const Point greyed{8, 0};
    EXPECT_EQ(Pick({{"", [&] { return Measure(); }},
                    {"click 1",
                     [&] {
                         return PointInMenu({greyed.x, shown.height * 5 / 6});
                     }},
                    {"click 1",
                     [] {
                         return PointInMenu({-8, 8});
                     }}}),
              6);
    EXPECT_EQ(Pick({{"click 1", [] { return PointInMenu({-8, -20}); }}}), -1);
    EXPECT_EQ(recorder.heard.size(), 2U);
}
