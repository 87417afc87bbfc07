#include <atomic>
#include <stdexcept>

#include "EditorTest.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/ScopedValue.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "platform/EventLoop.h"
#include "support/RealInput.h"

namespace {

TEST(ClosedEditor, NeedsNeitherDisplayNorBitmaps) {
    TestEffect effect({640, 435});
    TestEditor& editor = effect.Editor();
    effect.setProgram(1);
    editor.idle();
    editor.drawOGL();
    editor.close();
    EXPECT_FALSE(editor.open(nullptr));
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.IsShowing());
    EXPECT_EQ(editor.AddAnimKnob({}, 1, 0, 5), nullptr);
    EXPECT_EQ(editor.builds, 0);
}

TEST(FrameRateMeter, SurvivesAWrapAndCountsAPauseAsOneSecond) {
    FrameRateMeter meter;
    meter.NoteDraw(0xFFFFFFFB);
    EXPECT_EQ(meter.FramesPerSecond(), 0.0f);
    meter.NoteDraw(5);
    EXPECT_FLOAT_EQ(meter.AverageMs(), 0.1f);
    meter.NoteDraw(60'000);
    EXPECT_FLOAT_EQ(meter.AverageMs(), 0.099f + 10.0f);
}

struct LifeCycle : EditorTest {
    LifeCycle() {
        ui.Build([this] { knob = editor.AddAnimKnob({10, 10}, kKnobImage, 0, kKnobFrames); });
    }

    VXUI::CAnimKnob* knob = nullptr;
};

TEST(OpenEditor, TakesItsSizeFromTheBackgroundAndShowsItAfterEveryOpening) {
    const Picture background = Picture::Pattern(50, 30);
    EditorRig ui(background);
    ERect* size = nullptr;
    ui.editor.getRect(&size);
    EXPECT_EQ(CPoint(size->right, size->bottom), CPoint(50, 30));
    EXPECT_EQ(ui.Draw(), background);
    ui.Open();
    EXPECT_EQ(ui.Draw(), background);
}

TEST_F(LifeCycle, AFlipFollowsItsClickAfter100MsAlsoAcrossAWrapOfTheClock) {
    for (const uint32_t start : {5'000U, 0U - 100, 0U - 20}) {
        const bool wasFront = editor.IsFrontShown();
        clock.SetTick(start);
        wasFront ? ui.Click(editor.FlipPoint()) : ClickButton("Click here to return to main interface");
        editor.idle();
        clock.SetTick(start + 100);
        editor.idle();
        EXPECT_EQ(editor.IsFrontShown(), wasFront) << start;
        Wait(1);
        EXPECT_NE(editor.IsFrontShown(), wasFront) << start;
        EXPECT_EQ(Views<VXUI::CAnimKnob>().size(), 1U);
    }
}

TEST_F(LifeCycle, AFlipWaitsForTheEndOfAGesture) {
    editor.ScheduleToggle(0);
    effect.beginEdit(0);
    Wait();
    EXPECT_TRUE(editor.IsFrontShown());
    effect.endEdit(0);
    Wait();
    EXPECT_FALSE(editor.IsFrontShown());
}

TEST_F(LifeCycle, ARebuildWaitsForAMouseHandlerThatOpensNoEdit) {
    struct Ticking : VXUI::CView {
        using CView::CView;
        void mouse(VXUI::CDrawContext*, CPoint&, long) override { doIdleStuff(); }
    };
    ui.Add<Ticking>(CRect{100, 100, 120, 120});
    const int builds = editor.builds;
    editor.ScheduleRefresh(0);
    clock.Advance(50);
    ui.Click({110, 110});
    EXPECT_EQ(editor.builds, builds);
    Wait();
    EXPECT_EQ(editor.builds, builds + 1);
}

TEST_F(LifeCycle, TheProductIdlesOncePerIntervalUnlessForced) {
    const ScopedValue limited(g_nFrameIntervalMs, kLimitedFrameIntervalMs);
    int idles = 0;
    editor.onIdle = [&] { ++idles; };
    for (int ms = 0; ms < 10; ++ms) {
        clock.Advance(20);
        editor.idle();
    }
    EXPECT_EQ(idles, 2);
    editor.ForceCallIdleInner();
    EXPECT_EQ(idles, 3);
}

TEST_F(LifeCycle, ReopeningStartsOnAWorkingFrontView) {
    editor.AddBackViews(Page::Options);
    editor.ScheduleToggle(100);
    editor.close();
    ui.Open();
    Wait();
    EXPECT_TRUE(editor.IsFrontShown());
    EXPECT_EQ(ui.Draw().At(15, 15), kGreenCColor);
    ui.Wheel({15, 15}, 1.0f);
    EXPECT_GT(effect.getParameter(0), TestEffect::kDefault);
}

TEST_F(LifeCycle, ClosingInsideADragEndsItAsOneUndoStep) {
    ui.Hold({15, 15})
        .ThenMoveTo({15, -20})
        .ThenDo([&] {
            editor.close();
            EXPECT_FALSE(effect.IsUndoGroupOpen());
        })
        .ThenMoveTo({15, -500});
    ui.Press();
    EXPECT_GT(effect.getParameter(0), TestEffect::kDefault);
    EXPECT_LT(effect.getParameter(0), 1.0f);
    effect.Undo();
    EXPECT_EQ(effect.getParameter(0), TestEffect::kDefault);
    EXPECT_FALSE(effect.CanUndo());
}

TEST_F(LifeCycle, ClosingInsideAnEditAPopupOrATickLeavesNothingOpen) {
    static constexpr std::array<const char*, 3> kItems{"one", "two", nullptr};
    const platform::Timer closer(5, [&] {
        if (IsPopupMenuOpen()) {
            editor.close();
        }
    });
    const std::vector<std::function<void()>> ways{
        [&] {
            ui.Click({105, 15});
            EXPECT_TRUE(effect.IsUndoGroupOpen());
            editor.close();
        },
        [&] {
            ui.Click({105, 45});
        },
        [&] {
            editor.onIdle = [&] { editor.close(); };
            Wait();
        },
    };
    editor.onBuildFront = [&] {
        editor.AddTextEdit({100, 10, 200, 25}, "", 1, VXUI::EOGLFont::Small, VXUI::CHoriTxtAlign::Left);
        editor.AddOptionMenu(CRect{100, 40, 200, 55}, kItems.data(), 2);
    };
    for (const auto& closeInside : ways) {
        ui.Open();
        closeInside();
        EXPECT_FALSE(editor.isOpen());
        EXPECT_FALSE(effect.IsUndoGroupOpen());
    }
}

TEST_F(LifeCycle, AFrontViewThatFailsKeepsWhatItBuiltAndStillFlips) {
    ui.Build([&] {
        editor.AddAnimKnob({10, 10}, kKnobImage, 0, kKnobFrames);
        throw std::runtime_error("half way");
    });
    EXPECT_EQ(ui.Draw().At(15, 15), kGreenCColor);
    ui.Click(editor.FlipPoint());
    Wait();
    EXPECT_FALSE(editor.IsFrontShown());
}

TEST_F(LifeCycle, TheFeedIsNeitherBlockedByABuildNorShownItsViews) {
    int checks = 0;
    const auto expectFeed = [&](bool complete) {
        OnAnotherThread([&] {
            const VXUI::ScopedLock lock(&editor.m_lockFeed);
            EXPECT_EQ(editor.ViewsAreComplete(), complete);
            ++checks;
        });
    };
    ui.Build([&] { expectFeed(false); });
    expectFeed(true);
    editor.AddBackViews(Page::About);
    expectFeed(true);
    editor.close();
    expectFeed(false);
    EXPECT_EQ(checks, 5);
}

// Its worth shows under the sanitizers.
TEST_F(LifeCycle, FlipsAndReopensWhileOtherThreadsFeedItAndChangePrograms) {
    editor.onZeroPointers = [&] { knob = nullptr; };
    ui.Build([&] {
        knob = editor.AddAnimKnob({10, 10}, kKnobImage, kNoParamTag, kKnobFrames);
        editor.AddAnimKnob({40, 10}, kKnobImage, 0, kKnobFrames);
        editor.m_pProgramName = editor.AddTextEdit({100, 10, 200, 25}, "", kNoParamTag, VXUI::EOGLFont::Small,
                                                   VXUI::CHoriTxtAlign::Left);
    });
    {
        const std::jthread audio([&](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::microseconds(100))) {
                const VXUI::ScopedLock lock(&editor.m_lockFeed);
                if (editor.ViewsAreComplete()) {
                    knob->setValue(1.0f);
                }
            }
        });
        const std::jthread host([&](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::microseconds(100))) {
                effect.NextProgram();
            }
        });
        for (int round = 0; round < 24; ++round) {
            editor.ScheduleToggle(0);
            Wait();
            ui.Drag({{45, 15}, {45, 5}});
            if (round % 8 == 7) {
                ui.Open();
            }
        }
    }
    OnAnotherThread([&] {
        effect.setProgram(1);
        effect.setParameter(0, TestEffect::kSecondValue);  // a drag may have hit that program
    });
    EXPECT_EQ(ui.Draw().At(45, 15), kYellowCColor);
    EXPECT_EQ(editor.m_pProgramName->getText(), "Second");
    editor.onZeroPointers = {};
}

}  // namespace
