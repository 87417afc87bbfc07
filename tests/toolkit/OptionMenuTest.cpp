#include <array>

#include "platform/EventLoop.h"
#include "support/ControlTest.h"
#include "support/RealInput.h"
#include "toolkit/OptionMenu.h"

namespace VXUI {
namespace {

using Lines = ControlLog::Lines;

constexpr CRect kArea{20, 20, 120, 40};

Ref<COptionMenu> MenuOf(const Lines& texts, long style = 0) {
    auto menu = MakeRef<COptionMenu>(kArea, nullptr, 0, nullptr, nullptr, style);
    for (const std::string& text : texts) {
        menu->addEntry(text);
    }
    return menu;
}

Lines EntriesOf(const COptionMenu& menu) {
    Lines texts;
    for (std::array<char, 400> text{}; menu.getEntry(std::ssize(texts), text);) {
        texts.emplace_back(text.data());
    }
    return texts;
}

/// Such as "Low=0* | (Off) [Title] More{High=5}", where a star is a tick and a slash starts a column.
std::string Describe(const std::vector<platform::MenuItem>& items) {
    using enum platform::MenuItem::Kind;
    std::string text;
    for (const platform::MenuItem& item : items) {
        text += text.empty() ? "" : " ";
        text += item.startsColumn ? "/" : "";
        switch (item.kind) {
            case Choice: text += item.text + "=" + std::to_string(item.id) + (item.ticked ? "*" : ""); break;
            case Greyed: text += "(" + item.text + ")"; break;
            case Title: text += "[" + item.text + "]"; break;
            case Separator: text += "|"; break;
            case Submenu: text += item.text + "{" + Describe(item.items) + "}"; break;
        }
    }
    return text;
}

TEST(OptionMenu, NumbersItsEntriesAndKeepsToItsLimits) {
    const Ref<COptionMenu> menu = MenuOf({std::string(300, 'x')});
    for (const long prefix : {2, 3, 4}) {
        menu->setPrefixNumbers(prefix);
        menu->addEntry("Low");
    }
    menu->addEntry(MenuOf({}), "More");
    EXPECT_EQ(EntriesOf(*menu), (Lines{std::string(255, 'x'), "2 Low", "03 Low", "004 Low", "-M005 More"}));
    EXPECT_EQ(menu->getIndex("03 Low"), 2);
    EXPECT_EQ(menu->getIndex("Low"), -1);

    EXPECT_FALSE(menu->addEntry(nullptr, "Nothing"));
    for (const long outside : {-1, 5}) {
        EXPECT_FALSE(menu->setEntry(outside, "x") || menu->removeEntry(outside) ||
                     menu->setCurrent(outside) || menu->checkEntry(outside, true) ||
                     menu->checkEntryAlone(outside) || menu->isCheckEntry(outside));
    }
    for (int i = 0; i < 2000; ++i) {
        menu->addEntry("x");
    }
    EXPECT_EQ(menu->getNbEntries(), 1024);
}

TEST(OptionMenu, CurrentEntryTicksAndSubmenusStayWithTheirEntries) {
    const Ref<COptionMenu> menu = MenuOf({"a", "b"}, COptionMenu::kTicksEachEntry);
    menu->addEntry(MenuOf({"x"}), "First");
    menu->addEntry(MenuOf({"y"}), "Second");
    menu->setCurrent(1);

    menu->addEntry("new", 0);
    EXPECT_EQ(menu->getCurrent(), 2);
    menu->removeEntry(3);
    menu->removeEntry(1);
    EXPECT_EQ(menu->getCurrent(), 1);
    EXPECT_EQ(Describe(menu->buildPopup()), "new=0 b=1* Second{y=3}");

    menu->checkEntryAlone(0);
    EXPECT_EQ(Describe(menu->buildPopup()), "new=0* b=1 Second{y=3}");
    while (menu->removeEntry(0)) {
    }
    EXPECT_EQ(menu->getCurrent(), -1);
}

TEST(OptionMenu, CanCountWithoutSeparatorsAndTitles) {
    const Ref<COptionMenu> menu = MenuOf({"-TSizes", "small", "-", "-", "large", "-"});
    EXPECT_FALSE(menu->setCurrent(0));
    EXPECT_FALSE(menu->setCurrent(2));
    EXPECT_FALSE(menu->setCurrent(2, false));
    ASSERT_TRUE(menu->setCurrent(1, false));

    std::array<char, 16> text{};
    EXPECT_EQ(menu->getCurrent(text, true), 4);
    EXPECT_STREQ(text.data(), "large");
    EXPECT_EQ(menu->getCurrent({}, false), 1);
}

TEST(OptionMenu, TakesOnlyAValueThatNamesAnEntry) {
    const Ref<COptionMenu> menu = MenuOf({"a", "b", "c"});
    for (const float value : {2.7f, 3.0f, -1.0f}) {
        menu->setValue(value);
        EXPECT_EQ(menu->getCurrent(), 2);
        EXPECT_EQ(menu->getValue(), 2.7f);
    }
}

TEST(OptionMenu, ThePopupHidesMarkersAndNumbersSubmenusLast) {
    const Ref<COptionMenu> menu =
        MenuOf({"-TTitle", "-6 dB", "-", "-GOff", "-MEmpty"}, COptionMenu::kTicksCurrentEntry);
    menu->addEntry(MenuOf({"x", "y"}), "More");
    menu->addEntry("last");
    menu->setValue(1);
    EXPECT_EQ(Describe(menu->buildPopup()), "[Title] -6 dB=1* | (Off) More{x=7 y=8} last=6");
}

TEST(OptionMenu, BreaksThePopupIntoColumnsOfItsOwnLengthButNotAtASeparatorNorWhenLong) {
    const Ref<COptionMenu> submenu = MenuOf({"x", "y", "z"});
    submenu->setNbItemsPerColumn(2);
    const Ref<COptionMenu> menu = MenuOf({"a", "b", "c", "-", "d", "e", "f"});
    menu->addEntry(submenu, "More");
    EXPECT_EQ(Describe(menu->buildPopup()), "a=0 b=1 c=2 | d=4 e=5 f=6 More{x=8 y=9 /z=10}");
    menu->setNbItemsPerColumn(3);
    EXPECT_EQ(Describe(menu->buildPopup()), "a=0 b=1 c=2 | d=4 e=5 /f=6 More{x=8 y=9 /z=10}");

    for (long more = menu->getNbEntries(); more < 160; ++more) {
        menu->addEntry("g");
    }
    EXPECT_EQ(std::ranges::count(Describe(menu->buildPopup()), '/'), 1) << "the submenu's";
}

class RealOptionMenu : public testing::Test {
protected:
    RealOptionMenu() {
        menu->addEntry("one");
        menu->addEntry("two");
        menu->addEntry(submenu, "more");
    }

    /// Opens the popup with a click and sends `keys` to it.
    void Choose(const std::string& keys) {
        SendInputSteps(
            {{MoveTo(ui.Frame()->getWindow(), {30, 30}) + "click 1"}, {"key " + keys, IsPopupMenuOpen}});
    }

    OpenFrame ui;
    ControlLog log{ui.editor};
    Ref<COptionMenu> submenu = MenuOf({"x", "y", "z"});
    COptionMenu* menu = ui.Add<COptionMenu>(kArea, &log, 3);
};

TEST_F(RealOptionMenu, ReportsTheMenuThatHoldsTheChoice) {
    long index = 0;
    Choose("Down Down Return");
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "1", "end 3"}));
    EXPECT_EQ(log.lastControl, menu);

    Choose("Down Down Down Right Down Down Return");
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "2", "end 3"}));
    EXPECT_EQ(log.lastControl, submenu);
    EXPECT_EQ(menu->getLastItemMenu(index), submenu);
    EXPECT_EQ(index, 2);

    Choose("Escape");
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "end 3"}));
    EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
    EXPECT_EQ(menu->getCurrent(), 1);
    EXPECT_EQ(ui.Frame()->getFocusView(), nullptr);
}

TEST_F(RealOptionMenu, GoesAwayWithItsWindow) {
    const Weak<COptionMenu> watched = menu;
    const platform::Timer closer(1, [this] {
        if (IsPopupMenuOpen()) {
            ui.editor.close();
        }
    });
    SendInput(MoveTo(ui.Frame()->getWindow(), {30, 30}) + "click 1");
    ASSERT_TRUE(PumpUntil([&] { return watched == nullptr; }));
    EXPECT_EQ(log.Take(), (Lines{"begin 3", "end 3"}));
}

}  // namespace
}  // namespace VXUI
