#include <optional>
#include <thread>

#include "ToolkitTest.h"
#include "platform/Clock.h"
#include "support/RealInput.h"
#include "toolkit/DragLoop.h"
#include "toolkit/Frame.h"
#include "toolkit/Renderer.h"

using namespace VXUI;

namespace {

using Frame = ToolkitTest;

TEST_F(Frame, DrawsItsBackgroundAndThenItsViewsInOrder) {
    Picture expected = Picture::Pattern(200, 120);
    ui.Frame()->setBackground(ui.MakeBitmap(expected));
    Probe("lower", {})->onDraw = [] { glFillRect({0, 0, 20, 20}, kRedCColor); };
    Probe("upper", {})->onDraw = [] { glFillRect({10, 10, 200, 120}, kGreenCColor); };
    EXPECT_EQ(ui.Draw(), expected.Fill({0, 0, 20, 20}, kRedCColor).Fill({10, 10, 200, 120}, kGreenCColor));
}

TEST_F(Frame, ItsTimerDrawsAndIdlesUntilTheEditorClosesInsideATick) {
    int draws = 0;
    Probe("view", {})->onDraw = [&] { ++draws; };
    ui.editor.onIdle = [&] {
        if (draws == 3) {
            ui.editor.close();
        }
    };
    ASSERT_TRUE(PumpUntil([&] { return ui.Frame() == nullptr; }));
    EXPECT_EQ(ui.editor.idles, 3);
}

TEST_F(Frame, ViewsMayBeRemovedAndTheFrameClosedInsideADraw) {
    for (const auto& action : std::vector<std::function<void()>>{[this] { ui.Frame()->removeAll(true); },
                                                                 [this] { ui.editor.close(); }}) {
        Probe("first", {})->onDraw = action;
        Probe("second", {})->onDraw = [] { ADD_FAILURE() << "drawn after its removal"; };
        ui.Tick();
        EXPECT_EQ(Events(), (EventLog{"first destroyed", "second destroyed"}));
    }
}

TEST_F(Frame, DoesNotDrawInsideItsOwnDrawOnAnotherThreadOrAfterClose) {
    int draws = 0;
    Probe("view", {})->onDraw = [&] {
        ++draws;
        ui.Tick();
    };
    ui.Tick();
    std::thread([this] { ui.Tick(); }).join();
    ui.Frame()->close();
    ui.Tick();
    EXPECT_EQ(draws, 1);
}

TEST_F(Frame, KeepsItsPictureAtTheTopWhenItGrows) {
    ui.Add<CView>(CRect{5, 5, 25, 15});
    for (int draw = 0; draw < 3; ++draw) {
        ui.Draw();
    }
    EXPECT_FALSE(ui.Frame()->setSize(200, 120));
    EXPECT_TRUE(ui.Frame()->setSize(220, 160));
    ASSERT_TRUE(PumpUntil([this] { return ui.Draw().InkBounds() == CRect{5, 5, 25, 15}; }));
}

TEST_F(Frame, IsNoLongerOpenOnceTheHostHasDestroyedItsWindow) {
    const Ref<CBitmap> bitmap = ui.MakeBitmap(Picture(4, 4));
    ui.Frame()->setBackground(bitmap);
    ui.Tick();
    ui.host.reset();
    ui.Tick();
    CRect rect;
    EXPECT_FALSE(ui.Frame()->isOpen());
    EXPECT_FALSE(ui.Frame()->setSize(300, 300));
    EXPECT_FALSE(ui.Frame()->getSize(rect));
    EXPECT_EQ(ui.Frame()->getDrawCount(), 1);
    EXPECT_EQ(bitmap->glCreateTexture(CBitmap::kAllRows, 0, true), 0u);
}

TEST(FrameWindow, ResizesTheWindowsThatWrapItButNotALargerOne) {
    const auto host = MakeHostWindow(600, 500);
    const auto wrapper = platform::Window::CreateChild(host->Handle(), {30, 40, 210, 150});
    const auto parent = platform::Window::CreateChild(wrapper->Handle(), {5, 25, 200, 120});
    const auto frame = MakeRef<CFrame>(CRect{0, 0, 200, 120}, parent->Handle(), nullptr);
    const auto extent = [](platform::WindowHandle window) {
        return CPoint{platform::ScreenRectOf(window).width, platform::ScreenRectOf(window).height};
    };

    ASSERT_TRUE(frame->setSize(300, 200));
    EXPECT_EQ(extent(frame->getWindow()), (CPoint{300, 200}));
    EXPECT_EQ(extent(wrapper->Handle()), (CPoint{310, 230}));
    EXPECT_EQ(extent(host->Handle()), (CPoint{600, 500}));

    CPoint position;
    CRect rect;
    ASSERT_TRUE(frame->getPosition(position.h, position.v) && frame->getSize(rect));
    EXPECT_EQ(position, (CPoint{30, 40}));
    EXPECT_EQ(rect, CRect::At({35, 65}, 300, 200));
}

TEST(FrameWindow, TwoDrawTheirOwnTexturesAndTextWhicheverClosesFirst) {
    for (const int closing : {0, 1}) {
        OpenFrame frames[2];
        const CColor colours[] = {kRedCColor, kBlueCColor};
        EventLog log;
        for (const int i : {0, 1}) {
            frames[i].Frame()->setBackground(frames[i].MakeBitmap(Picture(200, 120, colours[i])));
            frames[i].Add<ProbeView>("text", CRect{}, log)->onDraw = [] {
                glDrawTextInRectColored(nullptr, {0, 0, 200, 30}, "Width", kWhiteCColor, CHoriTxtAlign::Left,
                                        EOGLFont::Large);
            };
        }
        const Picture before = DrawAndRead(*frames[1 - closing].Frame());
        EXPECT_GT(before.Count(kWhiteCColor), 50);
        EXPECT_EQ(before.At(100, 100), colours[1 - closing]);
        EXPECT_EQ(DrawAndRead(*frames[closing].Frame()).At(100, 100), colours[closing]);

        frames[closing].editor.close();
        EXPECT_EQ(DrawAndRead(*frames[1 - closing].Frame()), before);
        frames[1 - closing].editor.close();
    }
}

TEST(FrameWindow, ATickThatRunsTheEventLoopKeepsTheTicksOfEveryFrameOut) {
    OpenFrame frames[2];
    std::optional<int> ticksMeanwhile;
    frames[0].editor.onIdle = [&] {
        frames[0].editor.onIdle = nullptr;
        const int before = frames[0].editor.idles + frames[1].editor.idles;
        const uint32_t until = platform::TickCount() + 10 * kTickMs;
        EXPECT_TRUE(PumpUntil([&] { return platform::TickCount() >= until; }));
        ticksMeanwhile = frames[0].editor.idles + frames[1].editor.idles - before;
    };
    const int secondBefore = frames[1].editor.idles;
    ASSERT_TRUE(PumpUntil([&] { return ticksMeanwhile && frames[1].editor.idles > secondBefore + 2; }));
    EXPECT_EQ(ticksMeanwhile, 0);
}

TEST(FrameWindow, RealMouseAndKeysReachTheViews) {
    EventLog log;
    OpenFrame ui;
    auto* view = ui.Add<ProbeView>("view", CRect{10, 10, 60, 60}, log);
    CPoint dragged;
    view->onMove = [&] { view->MakeCurrentHook(); };
    view->onMouse = [&](CDrawContext* context) {
        for (DragLoop drag(view, context); drag.next();) {
            dragged = drag.where();
        }
        ui.Frame()->setFocusView(view);
    };
    const platform::WindowHandle window = ui.Frame()->getWindow();
    // In from outside, wherever an earlier test left the pointer: a move within the window that a press
    // follows at once reaches it only as the press.
    SendInput(MoveTo(window, {300, 200}));
    SendInputSteps({
        {MoveTo(window, {20, 30}) + "keydown ctrl mousedown 1"},
        {MoveTo(window, {40, 55}),
         [&] {
             return dragged == CPoint{20, 30};
         }},
        {"mouseup 1 keyup ctrl",
         [&] {
             return dragged == CPoint{40, 55};
         }},
        {"click 5 key shift+Up", [&] { return ui.Frame()->getFocusView() == view; }},
    });
    ASSERT_TRUE(PumpUntil([&] { return view->lastKey.virt == KeyCode::kUp; }));
    EXPECT_EQ(view->lastButtons, kLeftButton | kControl);
    EXPECT_EQ(view->lastDistance, -1.0f);
    EXPECT_EQ(view->lastKey.modifier, KeyCode::kShift);
    EXPECT_THAT(log, testing::IsSupersetOf({"view move 20,30", "view mouse 20,30", "view wheel 40,55"}));

    log.clear();
    SendInput(MoveTo(window, {300, 200}));
    EXPECT_TRUE(PumpUntil([&] { return log == EventLog{"view away"}; }));
}

}  // namespace
