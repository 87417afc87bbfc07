#include <stdexcept>

#include "ToolkitTest.h"
#include "toolkit/Renderer.h"
#include "toolkit/ViewContainer.h"

using namespace VXUI;

namespace {

using Views = ToolkitTest;

TEST_F(Views, OneWithoutDrawingOfItsOwnShowsAMagentaBox) {
    ui.Add<CView>(CRect{5, 5, 25, 15});
    const Picture expected =
        Picture(200, 120).Fill({5, 5, 25, 15}, {128, 64, 128, 255}).Fill({6, 6, 24, 14}, {128, 32, 128, 255});
    EXPECT_LE(ui.Draw().Distance(expected), 1);
}

TEST_F(Views, OneThatThrowsStaysDirtyAndTheOthersAreStillDrawn) {
    ProbeView* broken = Probe("broken", {0, 0, 10, 10});
    broken->onDraw = [] { throw std::runtime_error("broken"); };
    const CView* sound = ui.Add<CView>(CRect{20, 20, 30, 30});
    EXPECT_EQ(ui.Draw().InkBounds(), sound->getViewSize());
    EXPECT_TRUE(broken->isDirty());
    EXPECT_FALSE(sound->isDirty());
}

TEST_F(Views, HidingOneStopsItsDrawingAndDirtiesItOnce) {
    auto* view = ui.Add<CView>(CRect{0, 0, 10, 10});
    view->setDirty(false);
    view->setHidden(true);
    EXPECT_TRUE(view->isDirty());
    EXPECT_EQ(ui.Draw().InkBounds(), CRect{});
    view->setDirty(false);
    view->setHiddenDisabled(true);
    EXPECT_FALSE(view->isDirty());
    EXPECT_FALSE(view->getMouseEnabled());
}

TEST_F(Views, ClickAndWheelGoToTheTopmostEnabledOne) {
    Probe("lower", {0, 0, 50, 50});
    ProbeView* upper = Probe("upper", {20, 20, 40, 40});
    ui.Click({40, 40}, kRightButton | kShift);
    EXPECT_TRUE(ui.Wheel({40, 40}, -0.5f));
    EXPECT_EQ(Events(), (EventLog{"upper mouse 40,40", "upper wheel 40,40"}));
    EXPECT_EQ(upper->lastButtons, kRightButton | kShift);
    EXPECT_EQ(upper->lastDistance, -0.5f);

    upper->setHiddenDisabled(true);
    ui.Click({30, 30});
    ui.Wheel({30, 30}, 1.0f);
    EXPECT_EQ(Events(), (EventLog{"lower mouse 30,30", "lower wheel 30,30"}));
    EXPECT_EQ(ui.Frame()->getViewAt({30, 30}, false), upper);
    EXPECT_FALSE(ui.Wheel({51, 30}, 1.0f));
}

TEST_F(Views, OneInNestedContainersIsDrawnAndReachedInTheSamePlace) {
    CViewContainer* outer = Panel({100, 50, 200, 120});
    auto* inner = outer->emplaceView<CViewContainer>(CRect{10, 20, 90, 60}, ui.Frame(), nullptr);
    ProbeView* view = Probe("view", {5, 5, 15, 15}, inner);
    view->onDraw = [view] { glFillRect(view->getViewSize(), kRedCColor); };
    view->onMouse = [view](CDrawContext* context) {
        CPoint where;
        view->getMouseLocation(context, where);
        view->Note("sees", where);
    };
    EXPECT_EQ(ui.Draw().InkBounds(), (CRect{115, 75, 125, 85}));

    ui.Click({117, 78});
    ui.Wheel({117, 78}, 1.0f);
    EXPECT_EQ(Events(), (EventLog{"view mouse 7,8", "view sees 7,8", "view wheel 7,8", "view sees 7,8"}));
    EXPECT_EQ(ui.Frame()->getViewAt({117, 78}, true), view);
    EXPECT_EQ(ui.Frame()->getCurrentView(), outer);
    EXPECT_EQ(inner->getCurrentView(), view);
    CPoint point{7, 8};
    EXPECT_EQ(view->localToFrame(point), (CPoint{117, 78}));
}

TEST_F(Views, AContainerIsDirtyOnlyForChildrenThatShowInIt) {
    CViewContainer* panel = Panel({100, 50, 150, 100});
    CView* inside = Probe("inside", {45, 45, 60, 60}, panel);
    CView* outside = Probe("outside", {50, 0, 60, 10}, panel);
    ui.Draw();
    outside->setDirty(true);
    EXPECT_FALSE(panel->isDirty());
    inside->setDirty(true);
    EXPECT_TRUE(panel->isDirty());
}

TEST_F(Views, AContainerOffersAKeyFromTheTopUntilOneTakesIt) {
    CViewContainer* panel = Panel({0, 0, 50, 50});
    Probe("bottom", {}, panel);
    Probe("middle", {}, panel)->keyAnswer = 7;
    Probe("top", {}, panel);
    KeyCode key;
    EXPECT_EQ(panel->onKeyDown(key), 7);
    EXPECT_EQ(Events(), (EventLog{"top key", "middle key"}));
}

TEST_F(Views, RemovalDropsTheCreatorsReferenceOnlyWhenAsked) {
    CViewContainer* panel = Panel({0, 0, 50, 50});
    Ref<ProbeView> kept = MakeRef<ProbeView>("kept", CRect{}, log);
    panel->addView(kept, {1, 2, 3, 4}, false);
    panel->addView(nullptr);
    ProbeView* given = Probe("given", {}, panel);
    EXPECT_EQ(panel->getView(1), given);
    EXPECT_EQ(panel->getView(2), nullptr);
    EXPECT_EQ(kept->getMouseableArea(), (CRect{1, 2, 3, 4}));
    EXPECT_TRUE(kept->isAttached());

    panel->removeView(kept, false);
    panel->removeView(kept, true);  // no longer a child
    EXPECT_FALSE(kept->isAttached());
    ui.Frame()->removeAll(true);
    EXPECT_EQ(Events(), EventLog{"given destroyed"});

    ui.editor.close();
    EXPECT_EQ(kept->getFrame(), nullptr);
    kept = nullptr;
    EXPECT_EQ(Events(), EventLog{"kept destroyed"});
}

TEST_F(Views, OneThatRemovesThemAllLivesUntilItsHandlerReturns) {
    Probe("other", {});
    ProbeView* view = Probe("view", {0, 0, 10, 10});
    view->onMouse = [&](CDrawContext*) {
        EXPECT_TRUE(ui.Frame()->isHandlingInput());
        ui.Frame()->removeAll(true);
        view->Note("goes on");
    };
    ui.Click({5, 5});
    EXPECT_EQ(Events(), (EventLog{"view mouse 5,5", "other destroyed", "view goes on", "view destroyed"}));
    EXPECT_FALSE(ui.Frame()->isHandlingInput());
}

}  // namespace
