#include <GL/gl.h>

#include <chrono>
#include <set>
#include <thread>

#include "WindowFixture.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EditField.h"
#include "platform/EventLoop.h"
#include "platform/PopupMenu.h"
#include "support/FreshProcess.h"

using namespace platform;
using testing::Each;
using testing::ElementsAre;

namespace {

constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kBlue = 0x0000ff;

void Fill(GlWindow& window, uint32_t color) {
    ASSERT_TRUE(window.MakeCurrent());
    glClearColor(color == kRed ? 1 : 0, 0, color == kBlue ? 1 : 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    window.SwapBuffers();
    glFinish();
}

bool ComesToShow(const Window& window, uint32_t color) {
    return PumpUntil(
        [&] { return testing::Value(ScreenPixels(ScreenRectOf(window.Handle())), Each(color)); });
}

using Windows = WindowFixture;

}  // namespace

TEST(NoDisplay, EveryServiceDeclines) {
    // Once a window has been opened, the connection to the display lasts as long as the process.
    InAFreshProcess([] {
        unsetenv("DISPLAY");
        EXPECT_FALSE(HasDisplay());
        EXPECT_FALSE(Window::CreateTopLevel("Test", 10, 10, {}));
        EXPECT_FALSE(Window::CreateChild(nullptr, {}));
        EXPECT_FALSE(EditField::Create(nullptr, {}, "", {}, {}));
        EXPECT_TRUE(DescribePixelFormats().empty());
        EXPECT_FALSE(IsWindowThread());
        EXPECT_FALSE(SetClipboardText("text"));
        EXPECT_FALSE(RunPopupMenu(nullptr, {}, {{.text = "One"}}));
        EXPECT_EQ(ReadPointer().buttons, 0);
        WaitInModalLoop();
    });
}

TEST_F(Windows, KnowTheirParentsPlacesAndSizes) {
    EXPECT_EQ(ParentOf(gl->Handle()), child->Handle());
    EXPECT_EQ(ParentOf(child->Handle()), top->Handle());
    EXPECT_EQ(ParentOf(top->Handle()), nullptr);

    const Rect outer = ScreenRectOf(top->Handle());
    ResizeWindow(top->Handle(), 600, 400);
    ResizeWindow(child->Handle(), 400, 300);
    EXPECT_EQ(ScreenRectOf(top->Handle()), (Rect{outer.x, outer.y, 600, 400}));
    EXPECT_EQ(ScreenRectOf(gl->Handle()), (Rect{outer.x + 30, outer.y + 20, 200, 150}));

    ResizeWindow(gl->Handle(), 350, 290);
    EXPECT_EQ(ScreenRectOf(gl->Handle()), (Rect{outer.x + 30, outer.y + 20, 350, 290}));
    Fill(*gl, kRed);
    EXPECT_TRUE(ComesToShow(*gl, kRed));
}

TEST_F(Windows, BelongToTheThreadThatMadeThem) {
    EXPECT_TRUE(IsWindowThread());
    std::thread([&] {
        EXPECT_FALSE(IsWindowThread());
        EXPECT_FALSE(gl->MakeCurrent());
        EXPECT_FALSE(SetClipboardText("text"));
    }).join();
}

TEST_F(Windows, TwoDrawSideBySideWhicheverClosesFirst) {
    const auto secondChild =
        Window::CreateChild(top->Handle(), {250, 20, kChildArea.width, kChildArea.height});
    Recorder secondRecorder;
    auto second = MakeGlWindow(*secondChild, secondRecorder);
    Fill(*gl, kRed);
    Fill(*second, kBlue);
    EXPECT_TRUE(ComesToShow(*gl, kRed));
    EXPECT_TRUE(ComesToShow(*second, kBlue));

    second.reset();  // the younger, and current
    Fill(*gl, kBlue);
    EXPECT_TRUE(ComesToShow(*gl, kBlue));
    EXPECT_TRUE(ComesToShow(*secondChild, 0));

    second = MakeGlWindow(*secondChild, secondRecorder);
    ASSERT_TRUE(second->MakeCurrent());
    gl.reset();  // the older, and not current
    Fill(*second, kRed);
    EXPECT_TRUE(ComesToShow(*second, kRed));
}

TEST_F(Windows, SlowTicksOfTwoWindowsDoNotShutOutTheInput) {
    Recorder secondRecorder;
    const auto secondChild = Window::CreateChild(top->Handle(), {250, 20, 10, 10});
    const auto second = MakeGlWindow(*secondChild, secondRecorder);
    recorder.onTimer = secondRecorder.onTimer = [] { SleepMs(5); };
    gl->StartTimer(1);
    second->StartTimer(1);
    SendInput(At({5, 6}) + "click 1");
    EXPECT_THAT(recorder.heard, ElementsAre("press 5,6 1"));
    EXPECT_GT(recorder.ticks, 0);
    EXPECT_GT(secondRecorder.ticks, 0);

    gl->StopTimer();
    recorder.ticks = secondRecorder.ticks = 0;
    ASSERT_TRUE(PumpUntil([&] { return secondRecorder.ticks > 2; }));
    EXPECT_EQ(recorder.ticks, 0);
}

TEST_F(Windows, HearTheMouseInTheirOwnPixels) {
    SendInput(At({10, 11}) +
              "click 1 click 2 keydown shift click 3 keyup shift keydown ctrl keydown alt click 1 " +
              "keyup alt keyup ctrl " + At({40, 41}) + "click 4 click 5 click 8");
    EXPECT_EQ(recorder.lastMove, (Point{40, 41}));
    SendInput(At({300, 41}) + "click 1 click 4");
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,11 1", "press 10,11 2", "press 10,11 12",
                                            "press 10,11 49", "wheel 40,41 1", "wheel 40,41 -1"));
    EXPECT_EQ(recorder.leaves, 1);
}

TEST_F(Windows, TakeThePrimaryButtonForTheLeftOneAlsoForALeftHand) {
    SwapMouseButtons(true);
    std::vector<int> held;
    recorder.onPress = [&] { held.push_back(ReadPointer().buttons); };
    SendInput(At({10, 11}) + "mousedown 3 sleep 0.1 mouseup 3 click 1");
    SwapMouseButtons(false);
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,11 1", "press 10,11 4"));
    EXPECT_EQ(held.front(), kLeftButton);
}

TEST_F(Windows, ShowEveryCursorShapeInAPictureOfItsOwn) {
    SendInput(At({10, 10}));
    const std::vector<uint32_t> before = ShownCursor();
    std::set<std::vector<uint32_t>> pictures;
    for (int shape = 0; shape <= static_cast<int>(CursorShape::Hand); ++shape) {
        gl->SetCursor(static_cast<CursorShape>(shape));
        EXPECT_EQ(gl->GetCursor(), static_cast<CursorShape>(shape));
        pictures.insert(ShownCursor());
    }
    EXPECT_EQ(pictures.size(), static_cast<size_t>(CursorShape::Hand) + 1);
    EXPECT_NE(ShownCursor(), before);
    gl->SetCursor(CursorShape::Arrow);
    EXPECT_EQ(ShownCursor(), before);
}

TEST_F(Windows, HearKeysOnceActivated) {
    onCloseRequest = [] { ADD_FAILURE() << "Escape is not the close button"; };
    ActivateWindow(gl->Handle());
    SendInput("mousemove 900 900 key a key shift+Tab key space key Escape key Down");
    using testing::FieldsAre;
    EXPECT_THAT(recorder.keysDown,
                ElementsAre(FieldsAre(Key::Character, 'a', 0), FieldsAre(Key::Tab, 0, kShift),
                            FieldsAre(Key::Character, ' ', 0), FieldsAre(Key::Down, 0, 0)));
    EXPECT_EQ(recorder.keysUp, 4);

    gl.reset();
    SendInput("key Escape");
}

TEST_F(Windows, AModalLoopFollowsThePointerWhileTicksAndInputWait) {
    Point last;
    int passes = 0;
    std::chrono::steady_clock::duration taken{};
    recorder.onPress = [&] {
        const auto start = std::chrono::steady_clock::now();
        const int ticksBefore = recorder.ticks;
        for (PointerState now = ReadPointer(); now.buttons & kLeftButton; now = ReadPointer()) {
            last = now.position;
            ++passes;
            WaitInModalLoop();
        }
        taken = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(recorder.ticks, ticksBefore);
        recorder.heard.emplace_back("drag over");
    };
    gl->StartTimer(1);
    SendInputSteps({{At({10, 10}) + "mousedown 1"},
                    {"click 4 click 3 mousemove 700 600", [&] { return passes > 0; }},
                    {At({10, 10}) + "mouseup 1", [&] {
                         return last == Point{700, 600};
                     }}});
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,10 1", "drag over", "wheel 10,10 1"));
    EXPECT_GE(taken, passes * std::chrono::milliseconds(kModalWaitMs));
}

TEST_F(Windows, AHandlerCanTakeTheSecondPressOfADoubleClick) {
    const uint32_t before = TickCount();
    bool waiting = false;
    recorder.onPress = [&] {
        EXPECT_LE(LastEventTick() - before, TickCount() - before);
        EXPECT_FALSE(TakePendingLeftPress());
        waiting = true;
        EXPECT_TRUE(PumpUntil([] {
            WaitInModalLoop();
            return TakePendingLeftPress();
        }));
    };
    SendInputSteps({{At({10, 10}) + "click 1"}, {"click 1", [&] { return waiting; }}});
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,10 1"));
}

TEST_F(Windows, MayBeDestroyedFromTheirOwnHandlers) {
    recorder.onPress = [&] { gl.reset(); };
    SendInput(At({10, 10}) + "click 1 click 1 click 4");
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,10 1"));

    gl = MakeGlWindow(*child, recorder);
    recorder.onTimer = [&] { gl.reset(); };
    gl->StartTimer(1);
    EXPECT_TRUE(PumpUntil([&] { return !gl; }));
    EXPECT_EQ(recorder.ticks, 1);
}

TEST_F(Windows, TheHostMayCloseInTheMiddleOfADrag) {
    onCloseRequest = [&] { top.reset(); };
    recorder.onPress = [&] {
        RequestClose(top->Handle());
        EXPECT_TRUE(PumpUntil([&] {
            WaitInModalLoop();
            return !top;
        }));
        EXPECT_FALSE(TakePendingLeftPress());
    };
    SendInputSteps({{At({10, 10}) + "mousedown 1"}, {"mousemove 50 50 mouseup 1", [&] { return !top; }}});
    EXPECT_THAT(recorder.heard, ElementsAre("press 10,10 1", "destroyed"));
}

TEST_F(Windows, OutliveTheirParentAsHarmlessObjects) {
    Fill(*gl, kRed);
    gl->StartTimer(1);
    recorder.onDestroyed = [&] { child.reset(); };
    top.reset();
    EXPECT_THAT(recorder.heard, ElementsAre("destroyed"));
    EXPECT_EQ(gl->Handle(), nullptr);
    EXPECT_FALSE(gl->MakeCurrent());
    gl->SwapBuffers();
    gl->SetCursor(CursorShape::Hand);
    gl->StartTimer(1);
    SendInput("mousemove 50 50 click 1");
    EXPECT_EQ(recorder.ticks, 0);
}

TEST_F(Windows, AnotherProgramCanPasteWhatWasCopied) {
    ASSERT_TRUE(SetClipboardText("Breite 120 \u00b0"));
    EXPECT_EQ(PasteInAnotherProgram(), "Breite 120 \u00b0");
}
