#include "ToolkitTest.h"
#include "platform/Clock.h"
#include "support/FakeClock.h"
#include "toolkit/DragLoop.h"

using namespace VXUI;

namespace {

using Focus = ToolkitTest;

TEST_F(Focus, AClickEndsItBeforeItReachesAView) {
    ui.Frame()->setFocusView(Probe("edit", {0, 0, 10, 10}));
    Probe("button", {20, 0, 30, 10});
    ui.Move({25, 5});
    ui.Click({25, 5});
    EXPECT_EQ(Events(), (EventLog{"button move 25,5", "edit unfocused", "button mouse 25,5"}));
    EXPECT_EQ(ui.Frame()->getFocusView(), nullptr);
}

TEST_F(Focus, TabWalksTheViewsThatWantItAndShiftTabWalksBack) {
    EXPECT_FALSE(ui.Key(KeyCode::kTab));
    CView* first = Probe("first", {});
    Probe("label", {});
    CView* nested = Probe("nested", {}, Panel({}));
    CView* last = Probe("last", {});
    for (CView* view : {first, nested, last}) {
        view->setWantsFocus(true);
    }
    const auto tab = [this](uint8_t modifier) {
        const bool moved = ui.Key(KeyCode::kTab, modifier);
        EXPECT_EQ(moved, ui.Frame()->getFocusView() != nullptr);
        return ui.Frame()->getFocusView();
    };
    for (const CView* expected : std::vector<CView*>{first, nested, last, nullptr}) {
        EXPECT_EQ(tab(0), expected);
    }
    for (const CView* expected : std::vector<CView*>{last, nested, first, nullptr}) {
        EXPECT_EQ(tab(KeyCode::kShift), expected);
    }
}

TEST_F(Focus, AModalViewTakesTheMouseAloneAndKeysAfterTheFocusView) {
    ProbeView* other = Probe("other", {0, 0, 200, 120});
    other->setWantsFocus(true);
    const auto modal = MakeRef<ProbeView>("modal", CRect{0, 0, 10, 10}, log);
    ui.Frame()->setModalView(modal);
    ui.Click({50, 50});
    ui.Move({50, 50});
    ui.Click({5, 5});
    ui.Wheel({50, 50}, 1.0f);
    EXPECT_FALSE(ui.Key(KeyCode::kTab));
    EXPECT_EQ(Events(), (EventLog{"modal mouse 5,5", "modal wheel 50,50", "modal key"}));

    ui.Frame()->setFocusView(other);
    modal->keyAnswer = kKeyHandled;
    EXPECT_TRUE(ui.Key(KeyCode::kUp));
    EXPECT_EQ(Events(), (EventLog{"other key", "modal key"}));
}

TEST_F(Focus, TheFrameKeepsNoViewThatIsGone) {
    CViewContainer* panel = Panel({});
    const Ref<CView> nested = Probe("nested", {}, panel);
    ui.Frame()->setFocusView(nested);
    ui.Frame()->setModalView(nested);
    ui.Frame()->removeView(panel, true);
    EXPECT_EQ(ui.Frame()->getFocusView(), nullptr);
    EXPECT_EQ(ui.Frame()->getModalView(), nullptr);

    ui.Frame()->setModalView(MakeRef<CView>(CRect{}));  // never a child, and gone at once
    EXPECT_EQ(ui.Frame()->getModalView(), nullptr);
}

class Hover : public ToolkitTest {
protected:
    ProbeView* Hoverable(const std::string& name, const CRect& rect, bool claims = true) {
        ProbeView* view = Probe(name, rect);
        view->onMove = [=] { view->HookMouseMove(view, CursorKind::Hand, claims); };
        return view;
    }
};

TEST_F(Hover, EndsOnceInTheMoveThatLeavesTheControl) {
    Hoverable("a", {0, 0, 10, 10});
    Hoverable("b", {20, 0, 30, 10});
    Hoverable("link", {40, 0, 50, 10}, false);
    for (const int x : {1, 2, 21, 41}) {
        ui.Move({x, 5});
        EXPECT_EQ(ui.Frame()->getCursorShape(), platform::CursorShape::Hand);
    }
    ui.Move({100, 5});
    EXPECT_EQ(ui.Frame()->getCursorShape(), platform::CursorShape::Arrow);
    EXPECT_EQ(Events(),
              (EventLog{"a move 1,5", "a move 2,5", "b move 21,5", "a away", "link move 41,5", "b away"}));
}

TEST_F(Hover, ADestroyedControlIsNotTold) {
    ProbeView* before = Hoverable("before", {0, 0, 10, 10});
    ProbeView* during = Hoverable("during", {20, 0, 30, 10});
    Probe("remover", {40, 0, 50, 10})->onMove = [&] { ui.Frame()->removeView(during, true); };
    ui.Move({5, 5});
    ui.Frame()->removeView(before, true);
    EXPECT_EQ(CMouseMoveAwayHook::Current(), nullptr);
    ui.Move({25, 5});
    ui.Move({45, 5});
    EXPECT_THAT(Events(), testing::Not(testing::Contains(testing::EndsWith("away"))));
}

class Dragging : public ToolkitTest {
protected:
    Dragging() {
        view->onMouse = [this](CDrawContext* context) {
            view->getFrame()->beginEdit(3);
            for (DragLoop drag(view, context); drag.next();) {
                view->Note("at", drag.where());
            }
            view->getFrame()->endEdit(3);
        };
    }

    FakeClock clock;
    ProbeView* view = Probe("view", {0, 0, 50, 50});
};

TEST_F(Dragging, FollowsThePointerOutOfTheWindowAndDrawsOncePerTick) {
    const uint32_t start = platform::TickCount();
    ui.Drag({{5, 5}, {6, 40}, {-30, 300}});
    EXPECT_EQ(Events(), (EventLog{"view mouse 5,5", "view at 5,5", "view at 6,40", "view at -30,300"}));
    EXPECT_EQ(ui.Frame()->getDrawCount(), 3);
    EXPECT_EQ(platform::TickCount() - start, 3 * kTickMs);
    EXPECT_EQ(ui.editor.edits, (EventLog{"begin 3", "end 3"}));
}

TEST_F(Dragging, EndsWithOneEndOfTheEditWhenTheEditorCloses) {
    const Weak<CFrame> frame = ui.Frame();
    ui.editor.onIdle = [this] { ui.editor.close(); };
    ui.Drag({{5, 5}, {6, 6}, {7, 7}});
    EXPECT_EQ(Events(), (EventLog{"view mouse 5,5", "view at 5,5", "view destroyed"}));
    EXPECT_EQ(ui.editor.edits, (EventLog{"begin 3", "end 3"}));
    EXPECT_EQ(frame, nullptr);
}

TEST_F(Dragging, EndsWhenTheHostDestroysTheWindow) {
    ui.Hold({5, 5}).ThenDo([this] { ui.host.reset(); }).ThenMoveTo({7, 7});
    ui.Press();
    EXPECT_EQ(Events(), (EventLog{"view mouse 5,5", "view at 5,5"}));
    EXPECT_EQ(ui.editor.edits, (EventLog{"begin 3", "end 3"}));
}

TEST_F(Dragging, BeginsTwoPixelsToTheRightOrThreeToTheLeft) {
    for (const auto& [x, isDrag] : {std::pair{21, false}, {22, true}, {18, false}, {17, true}}) {
        ui.Hold({20, 20}).ThenMoveTo({x, 20});
        EXPECT_EQ(ui.Frame()->makeDrawContext()->waitDrag(), isDrag) << x;
    }
}

TEST_F(Dragging, ADoubleClickIsASecondPressInTimeAndInPlace) {
    const CDrawContext context(ui.Frame());
    ui.Hold({20, 20}).Then({21, 21}, 0).ThenPressAgain();
    EXPECT_TRUE(context.waitDoubleClick());
    ui.Hold({20, 20}).Then({22, 20}, 0).ThenPressAgain();
    EXPECT_FALSE(context.waitDoubleClick());

    const uint32_t start = platform::TickCount();
    ui.Hold({20, 20});
    EXPECT_FALSE(context.waitDoubleClick());
    EXPECT_EQ(platform::TickCount() - start, platform::kDoubleClickMs);

    ui.Hold({20, 20}).ThenPressAgain();
    clock.Advance(platform::kDoubleClickMs);
    EXPECT_FALSE(context.waitDoubleClick());
}

}  // namespace
