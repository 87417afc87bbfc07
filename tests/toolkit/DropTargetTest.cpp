#include <filesystem>
#include <fstream>

#include "ToolkitTest.h"
#include "support/DragSource.h"
#include "support/RealInput.h"
#include "support/TempFolder.h"
#include "toolkit/DropTarget.h"

using namespace VXUI;

namespace {

TEST(DragContainer, ListsFilesWithTheirLinksResolved) {
    const TempFolder temp;
    const std::filesystem::path folder = std::filesystem::canonical(temp.Path());
    std::ofstream(folder / "mix.wav").put('x');
    std::filesystem::create_symlink("mix.wav", folder / "latest");
    std::filesystem::create_symlink("nowhere", folder / "broken");

    CDragContainer drag({.files = {"/no/such/file", folder / "latest", folder / "broken"}, .text = ""});
    EXPECT_EQ(drag.getCount(), 3);
    EXPECT_EQ(drag.next(), (DragItem{DragItemType::File, "/no/such/file"}));
    EXPECT_EQ(drag.next()->content, folder / "mix.wav");
    EXPECT_EQ(drag.next()->content, folder / "broken");
    EXPECT_EQ(drag.next(), std::nullopt);
    EXPECT_EQ(drag.first()->content, "/no/such/file");
}

class Drops : public ToolkitTest {
protected:
    void Over(CPoint where) {
        ui.Hold(where);
        target.DragOver();
    }

    ProbeView* left = Probe("left", {0, 0, 50, 50});
    ProbeView* right = Probe("right", {0, 0, 50, 50}, Panel({100, 0, 200, 100}));
    CDropTarget target{ui.Frame()};
    const platform::DragData text{.files = {}, .text = "hello"};
};

TEST_F(Drops, FollowThePointerFromViewToViewAndDeliverTheData) {
    right->onDropped = [](CDragContainer* drag) {
        EXPECT_EQ(drag->first(), (DragItem{DragItemType::Text, "hello"}));
        EXPECT_EQ(drag->next(), std::nullopt);
    };
    ui.Hold({5, 5});
    target.DragEnter({});
    Over({6, 6});
    Over({107, 7});
    target.Drop(text);
    EXPECT_EQ(Events(), (EventLog{"left enter 5,5", "left over 6,6", "left leave", "right enter 7,7",
                                  "right drop 7,7", "right leave"}));
}

TEST_F(Drops, AfterTheDragHasLeftDoNothing) {
    ui.Hold({5, 5});
    target.DragEnter(text);
    target.DragLeave();
    Over({6, 6});
    target.Drop(text);
    EXPECT_EQ(Events(), (EventLog{"left enter 5,5", "left leave"}));
}

TEST_F(Drops, ForgetAViewThatIsRemovedUnderThem) {
    ui.Hold({5, 5});
    target.DragEnter(text);
    ui.Frame()->removeView(left, true);
    Over({107, 7});
    EXPECT_EQ(Events(), (EventLog{"left enter 5,5", "left destroyed", "right enter 7,7"}));
}

TEST(RealDrops, ReachTheViewUnderThePointerWithTheirLinksResolved) {
    const TempFolder temp;
    const std::filesystem::path folder = std::filesystem::canonical(temp.Path());
    std::ofstream(folder / "take 2.wav").put('x');
    std::filesystem::create_symlink("take 2.wav", folder / "latest");
    const DragSource source("file://" + (folder / "latest").string() + "\r\n", "Width 120");

    EventLog log;
    OpenFrame ui;
    ProbeView* view = ui.Add<ProbeView>("view", CRect{10, 10, 100, 100}, log);
    std::vector<DragItem> dropped;
    view->onDropped = [&](CDragContainer* drag) {
        for (std::optional<DragItem> item = drag->first(); item; item = drag->next()) {
            dropped.push_back(*item);
        }
    };
    ASSERT_TRUE(PumpUntil(DragSource::IsReady));
    const platform::WindowHandle window = ui.Frame()->getWindow();
    for (const int fromY : {10, 40}) {
        log.clear();
        SendInput("mousemove " + std::to_string(DragSource::kArea.x + 10) + " " +
                  std::to_string(DragSource::kArea.y + fromY) + " mousedown 1");
        ASSERT_TRUE(PumpUntil([&] {
            SendInput(MoveTo(window, {31, 40}) + MoveTo(window, {30, 40}));
            return !log.empty() && log.back() == "view over 30,40";
        }));
        SendInput("mouseup 1");
        ASSERT_TRUE(PumpUntil([&] { return !log.empty() && log.back() == "view leave"; }));
        EXPECT_THAT(log, testing::Contains("view drop 30,40"));
    }
    EXPECT_EQ(dropped, (std::vector<DragItem>{{DragItemType::File, folder / "take 2.wav"},
                                              {DragItemType::Text, "Width 120"}}));
}

}  // namespace
