#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

#include "FrontView.h"
#include "Helpers/base/ScopedValue.h"

namespace {

using enum ParamId;
using VXUI::kControl;
using VXUI::kLeftButton;
using VXUI::kShift;

struct Placed {
    Bitmap bitmap;
    CRect area;
    int frames;
};

constexpr Placed At(Bitmap bitmap, int x, int y, int width, int height, int frames) {
    return {bitmap, CRect::At({x, y}, width, height), frames};
}

TEST(FrontView, EveryControlHasItsPlaceAndABitmapOfWholeFrames) {
    using enum Bitmap;
    FrontView ui;
    const auto expect = [&](std::initializer_list<Placed> controls) {
        for (const auto& [bitmap, area, frames] : controls) {
            SCOPED_TRACE(ResourceId(bitmap));
            const VXUI::CBitmap* image = ui.editor.GetBitmap(ResourceId(bitmap));
            EXPECT_EQ(image->getWidth(), area.width());
            EXPECT_EQ(image->getHeight(), area.height() * frames);
            int views = 0;
            for (long i = 0; i < ui.editor.getFrame()->getNbViews(); ++i) {
                const VXUI::CView* view = ui.editor.getFrame()->getView(i);
                views += view->getBackground() == image && view->getViewSize() == area ? 1 : 0;
            }
            EXPECT_EQ(views, 1);
        }
    };
    // clang-format off
    ui.effect.ClearUndos();
    expect({At(BalancePosition, 289, 407, 61, 18, 201), At(PanelLayer, 0, 0, 640, 349, 1),
            At(Bypass, 19, 5, 50, 22, 2),               At(ABSwitch, 526, 5, 44, 22, 2),
            At(CopyAToB, 577, 5, 44, 22, 2),            At(UndoOff, 127, 5, 44, 22, 2),
            At(RedoOff, 178, 5, 44, 22, 2),             At(PreviousProgram, 232, 8, 13, 14, 2),
            At(NextProgram, 480, 8, 13, 14, 2),         At(PresetList, 495, 7, 16, 16, 2),
            At(Resolution, 20, 214, 112, 133, 10),      At(Acuity, 509, 216, 111, 131, 101),
            At(LinearWidth, 243, 272, 156, 81, 201),    At(Phase, 577, 100, 43, 23, 102),
            At(LevelMeter, 527, 44, 12, 12, 30),        At(LevelMeter, 578, 44, 12, 12, 30),
            At(DepthOff, 70, 69, 44, 24, 101),          At(SpeedOff, 70, 38, 44, 25, 101),
            At(ShapeOff, 20, 69, 43, 24, 5),            At(Analysis, 289, 331, 62, 16, 2),
            At(IidInvert, 110, 262, 99, 84, 2),         At(ItdFill, 431, 262, 99, 84, 2),
            At(Mono, 577, 70, 43, 22, 2),               At(AutoLevel, 526, 70, 44, 22, 5),
            At(IidEnable, 244, 353, 32, 28, 2),         At(ItdEnable, 363, 353, 34, 30, 2),
            At(Dynamics, 20, 100, 43, 22, 2),           At(TempoSync, 20, 40, 43, 22, 2),
            At(Link, 289, 354, 62, 28, 2),              At(SoloLeft, 20, 405, 20, 24, 2),
            At(SoloRight, 601, 405, 20, 24, 2),         At(ReadoutNames, 24, 360, 144, 19, 33),
            At(ReadoutBands, 175, 360, 23, 17, 10),     At(ReadoutShape, 175, 360, 51, 17, 5),
            At(ReadoutOnOff, 175, 360, 27, 17, 2),      At(ReadoutFrequency, 175, 360, 70, 17, 309),
            At(ReadoutBalance, 175, 360, 47, 17, 201),  At(ReadoutPercent, 175, 360, 48, 17, 101),
            At(ReadoutPhase, 175, 360, 48, 17, 102),    At(ReadoutLinearWidth, 175, 360, 50, 17, 201),
            At(ReadoutPeak, 175, 360, 73, 17, 151)});

    for (const Bitmap button : {ABSwitch, Dynamics, Mono, UndoOn}) {
        ui.Tap(button);
    }
    expect({At(CopyBToA, 577, 5, 44, 22, 2),  At(UndoOn, 127, 5, 44, 22, 2),    At(RedoOn, 178, 5, 44, 22, 2),
            At(DepthOn, 70, 69, 44, 24, 101), At(SpeedOn, 70, 38, 44, 25, 101), At(ShapeOn, 20, 69, 43, 24, 5)});

    for (const auto& [bitmap, area, frames] :
         {At(Background, 0, 0, 640, 435, 1), At(BackTitle, 0, 0, 288, 48, 1),   At(Spot, 0, 0, 64, 64, 1),
          At(RoundHandle, 0, 0, 16, 16, 1),  At(ArrowHandle, 0, 0, 16, 16, 1),  At(LineProfile, 0, 0, 16, 16, 1),
          At(BalanceHandle, 0, 0, 14, 12, 1), At(Emblem, 0, 0, 32, 32, 1)}) {
        const VXUI::CBitmap* image = ui.editor.GetBitmap(ResourceId(bitmap));
        EXPECT_EQ(CRect::At({}, image->getWidth(), image->getHeight()), area) << ResourceId(bitmap);
    }
    // clang-format on
}

TEST(FrontView, EveryPixelOfAWedgeOrTheDialTakesItsOwnClick) {
    FrontView ui;
    VXUI::CFrame& frame = *ui.editor.getFrame();
    const auto target = [&](CPoint where) -> const VXUI::CView* {
        for (long i = frame.getNbViews() - 1; i >= 0; --i) {
            if (const VXUI::CView* view = frame.getView(i);
                view->getMouseEnabled() && view->hitTest(where, 0)) {
                return view;
            }
        }
        return nullptr;
    };
    // With the arms at their widest, the handles come as close as they can.
    ui.rig.Set({{ItdWidth, 1}, {ItdHighBound, 0.8f}, {IidHighBound, 0.8f}});
    ui.Refresh();

    const VXUI::CView* analysis = ui.Find(Bitmap::Analysis);  // it lies on the dial
    for (const Bitmap bitmap :
         {Bitmap::Resolution, Bitmap::IidInvert, Bitmap::LinearWidth, Bitmap::ItdFill, Bitmap::Acuity}) {
        const VXUI::CView* view = ui.Find(bitmap);
        const CRect& area = view->getViewSize();
        int solid = 0;
        int lost = 0;
        for (int y = 0; y < area.height(); ++y) {
            const VXUI::BgraPixel* row = view->getBackground()->getPixelAddress(1, y);
            for (int x = 0; x < area.width(); ++x) {
                if (row[x].alpha == 255) {
                    const VXUI::CView* taker = target(area.topLeft() + CPoint{x, y});
                    ++solid;
                    lost += taker != view && taker != analysis ? 1 : 0;
                }
            }
        }
        EXPECT_GT(solid, 3000) << ResourceId(bitmap);
        EXPECT_EQ(lost, 0) << ResourceId(bitmap);
    }
}

TEST(FrontView, EachControlSetsItsParameterAndTheReadoutNamesIt) {
    FrontView ui;
    struct Switch {
        Bitmap bitmap;
        ParamId param;
        int name;
    };
    for (const auto& [bitmap, param, name] : {Switch{Bitmap::IidEnable, IidEnabled, 0},
                                              {Bitmap::IidInvert, IidInvert, 3},
                                              {Bitmap::ItdEnable, ItdEnabled, 8},
                                              {Bitmap::ItdFill, ItdFill, 9},
                                              {Bitmap::Analysis, Analysis, 13},
                                              {Bitmap::TempoSync, DynamicsTempoSync, 17},
                                              {Bitmap::Link, Link, 22},
                                              {Bitmap::Mono, Mono, 23},
                                              {Bitmap::Dynamics, Dynamics, 24},
                                              {Bitmap::SoloLeft, SoloLeft, 26},
                                              {Bitmap::SoloRight, SoloRight, 27},
                                              {Bitmap::Bypass, Bypass, 30}}) {
        SCOPED_TRACE(name);
        const bool on = !ui.effect.IsOn(param);
        ui.Tap(bitmap);
        EXPECT_EQ(ui.effect.IsOn(param), on);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), name);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutOnOff), on ? 1 : 0);
    }
    EXPECT_EQ(ui.FrameOf(Bitmap::SoloLeft), 0) << "the other solo has released it";

    struct Knob {
        CPoint where;
        ParamId param;
        int name;
        Bitmap strip;
        int frame;
    };
    for (const auto& [where, param, name, strip, frame] :
         {Knob{{60, 300}, IidResolution, 5, Bitmap::ReadoutBands, 5},
          {{90, 80}, DynamicsDepth, 14, Bitmap::ReadoutPercent, 60},
          {{40, 80}, DynamicsShape, 15, Bitmap::ReadoutShape, 2},
          {{90, 50}, DynamicsSpeed, 16, Bitmap::ReadoutPercent, 60},
          {{320, 305}, LinearWidth, 21, Bitmap::ReadoutLinearWidth, 120},
          {{320, 398}, Balance, 28, Bitmap::ReadoutBalance, 120},
          {{580, 300}, Acuity, 29, Bitmap::ReadoutPercent, 60}}) {
        SCOPED_TRACE(name);
        ui.effect.Set(param, 0.5f);
        ui.Wheel(where, 1);
        EXPECT_NEAR(ui.effect.Value(param), 0.6, 1e-6);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), name);
        EXPECT_EQ(ui.FrameOf(strip), frame);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutOnOff), std::nullopt);
    }
}

TEST(FrontView, TheSmallestMoveOfAKnobReachesItsParameter) {
    FrontView ui;
    const CPoint depth = ui.CentreOf(Bitmap::DepthOff);
    for (int step = 1; step <= 5; ++step) {
        ui.Drag({depth, depth - CPoint{0, 1}}, kLeftButton | kShift);
        ui.Refresh();
        EXPECT_NEAR(ui.effect.Value(DynamicsDepth), 0.5 + 0.001 * step, 1e-5);
    }
    for (int step = 1; step <= 20; ++step) {
        ui.Wheel(ui.CentreOf(Bitmap::Phase), 1, kShift);
        ui.Refresh();
        EXPECT_NEAR(ui.effect.Value(PhaseShift), 0.01 * step, 1e-5);
    }
}

TEST(FrontView, TheDynamicsKnobsAreGreyedWhateverSwitchedTheDynamicsOff) {
    FrontView ui;
    const auto isGreyed = [&] {
        ui.Refresh();
        EXPECT_NE(ui.Find(Bitmap::SpeedOn) == nullptr, ui.Find(Bitmap::SpeedOff) == nullptr);
        return ui.Find(Bitmap::SpeedOff) != nullptr;
    };
    EXPECT_TRUE(isGreyed());
    ui.Tap(Bitmap::CopyAToB);
    ui.Tap(Bitmap::Dynamics);
    EXPECT_FALSE(isGreyed());
    ui.Tap(Bitmap::UndoOn);
    EXPECT_TRUE(isGreyed());
    ui.Tap(Bitmap::RedoOn);
    EXPECT_FALSE(isGreyed());
    ui.Tap(Bitmap::ABSwitch);
    EXPECT_TRUE(isGreyed());
    ui.Tap(Bitmap::ABSwitch);
    EXPECT_FALSE(isGreyed());
    ui.Tap(Bitmap::NextProgram);
    EXPECT_TRUE(isGreyed());
    std::thread([&] { ui.effect.SetParamBool(Dynamics, true); }).join();
    EXPECT_FALSE(isGreyed());

    // Automation that repeats the value leaves the views alone.
    const VXUI::Ref<VXUI::CView> knob(ui.Find(Bitmap::SpeedOn));
    ui.effect.SetParamBool(Dynamics, true);
    ui.Refresh();
    EXPECT_TRUE(knob->isAttached());
}

TEST(FrontView, AnalysisOffTakesOnlyTheDisplaysAway) {
    FrontView ui;
    const long views = ui.editor.getFrame()->getNbViews();
    ui.Tap(Bitmap::Analysis);
    EXPECT_EQ(ui.editor.getFrame()->getNbViews(), views - 3);
    EXPECT_EQ(ui.Find(Bitmap::BalancePosition), nullptr);

    ui.rig.Play(StereoNoise(4096));
    EXPECT_GT(ui.FrameOf(Bitmap::LevelMeter), 20);
    ui.Drag({OnFan(-60, 309), OnFan(-30, 309)});
    EXPECT_NEAR(ui.effect.Value(IidWidth), 0.5, 0.005);

    ui.Tap(Bitmap::Analysis);
    EXPECT_EQ(ui.editor.getFrame()->getNbViews(), views);
}

TEST(FrontView, LooksTheSameAfterFlipsReopeningAndWithoutTextures) {
    FrontView ui;
    ui.rig.Set({{IidEnabled, 0}});
    const auto lookWithSound = [&] {
        ui.rig.Settle();
        ui.rig.Play({signals::WhiteNoise(2048), signals::WhiteNoise(2048, 1, 0.2)});
        for (int frame = 0; frame < 10; ++frame) {
            ui.clock.Advance(10);
            ui.editor.drawOGL();
        }
        return ui.Draw().Crop({0, 0, 640, 390});  // the balance display has a long memory
    };
    const Picture first = lookWithSound();

    for (int flip = 0; flip < 4; ++flip) {
        ui.editor.ToggleFrontAndBack();
    }
    EXPECT_LE(lookWithSound().Distance(first), 2);

    ui.editor.close();
    const ScopedValue pixelByPixel(VXUI::g_bTexturesEnabled, false);
    ui.Open();
    EXPECT_LE(lookWithSound().Distance(first), 2);
}

TEST(PhaseKnob, ShiftsAlongItsTravelAndInvertsAtBothEnds) {
    FrontView ui;
    const CPoint knob = ui.CentreOf(Bitmap::Phase);
    struct Case {
        int pixelsUp;
        bool inverted;
        float shift;
        int frame;
    };
    for (const auto& [pixelsUp, inverted, shift, frame] :
         {Case{-2, true, 0, 0}, {99, false, 0.5f, 51}, {196, false, 0.99f, 100}, {300, true, 0, 101}}) {
        SCOPED_TRACE(pixelsUp);
        ui.Tap(knob, kLeftButton | kControl);
        EXPECT_EQ(ui.FrameOf(Bitmap::Phase), 1);
        EXPECT_FALSE(ui.effect.IsOn(PhaseInvert));

        ui.Drag({knob, knob - CPoint{0, pixelsUp / 2}, knob - CPoint{0, pixelsUp}});
        EXPECT_EQ(ui.effect.IsOn(PhaseInvert), inverted);
        EXPECT_FLOAT_EQ(ui.effect.Value(PhaseShift), shift);
        EXPECT_EQ(ui.FrameOf(Bitmap::Phase), frame);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutPhase), frame);
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), 25);
    }

    ui.rig.Set({{PhaseInvert, 0}, {PhaseShift, 1}});
    EXPECT_EQ(ui.FrameOf(Bitmap::Phase), 100) << "the longest shift is no inversion";
}

TEST(PhaseKnob, AFineDragIsNotHeldBackByTheRefreshAndIsOneUndoStep) {
    FrontView ui;
    std::vector<CPoint> path;
    for (int pixels = 0; pixels <= 40; ++pixels) {
        path.push_back(CPoint{600, 110 - pixels});
    }
    ui.Drag(path, kLeftButton | kShift);
    EXPECT_FLOAT_EQ(ui.effect.Value(PhaseShift), 0.04f);
    ui.Tap(Bitmap::UndoOn);
    EXPECT_EQ(ui.effect.Value(PhaseShift), 0);
    EXPECT_EQ(ui.FrameOf(Bitmap::Phase), 1);
}

TEST(AutoLevelButton, CountsDownThenStaysOnUntilTheNextClick) {
    FrontView ui;
    ui.Click(ui.CentreOf(Bitmap::AutoLevel));
    for (const int state : {4, 3, 2}) {
        ui.rig.Play(StereoNoise(2048));
        EXPECT_EQ(ui.FrameOf(Bitmap::AutoLevel), state);
        EXPECT_TRUE(ui.FrameOf(Bitmap::ReadoutPeak)) << "the countdown's refreshes leave the level in view";
        ui.Click(ui.CentreOf(Bitmap::AutoLevel));  // has no say now
        ui.clock.Advance(1000);
    }
    ui.rig.Play(StereoNoise(2048));
    EXPECT_TRUE(ui.effect.IsOn(AutoTrim));
    EXPECT_EQ(ui.FrameOf(Bitmap::AutoLevel), 1);

    ui.Tap(Bitmap::AutoLevel);
    EXPECT_FALSE(ui.effect.IsOn(AutoTrim));
    EXPECT_EQ(ui.FrameOf(Bitmap::AutoLevel), 0);
}

TEST(Readout, ShowsAFrequencyInStepsOfTenAndAHundredHertz) {
    FrontView ui;
    ui.editor.m_nLastEditedParam = Id(ItdLowBound);
    for (const auto& [hertz, frame] :
         {std::pair(20, 0), {29, 0}, {500, 48}, {1000, 98}, {1099, 98}, {1100, 99}, {5000, 138}}) {
        ui.effect.Set(ItdLowBound, static_cast<float>(std::log(hertz / 20.0) / std::log(1100.0)));
        EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutFrequency), frame) << hertz;
    }
    ui.editor.m_nLastEditedParam = Id(IidHighBound);
    ui.effect.Set(IidHighBound, 1);
    ui.Refresh();
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutFrequency), 308);

    ui.editor.m_nLastEditedParam = Id(ProfilingInfo);
    ui.editor.OnUiStale();
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), std::nullopt);
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutFrequency), std::nullopt);
}

// Each frame prints another value, and none is cut off at the sides.
TEST(Readout, EveryFrameOfEveryStripIsInkedWithinItsWidthAndDiffersFromTheNext) {
    constexpr int kLeastInk = 10;
    FrontView ui;
    std::vector<readout::StripImage> strips(readout::kStrips.begin(), readout::kStrips.end());
    strips.push_back({Bitmap::ReadoutNames, readout::kRows.size()});
    for (const auto& [bitmap, frames] : strips) {
        SCOPED_TRACE(ResourceId(bitmap));
        const VXUI::CBitmap& image = *ui.editor.GetBitmap(ResourceId(bitmap));
        const int width = image.getWidth();
        const int height = image.getHeight() / frames;
        const auto frame = [&](int index) {
            std::vector<uint8_t> alphas;
            for (int y = 0; y < height; ++y) {
                const VXUI::BgraPixel* row = image.getPixelAddress(1, index * height + y);
                std::transform(row, row + width, std::back_inserter(alphas),
                               [](auto pixel) { return pixel.alpha; });
            }
            return alphas;
        };
        std::vector<int> cut;
        std::vector<int> blank;
        std::vector<int> repeated;
        for (int index = 0; index < frames; ++index) {
            const std::vector<uint8_t> alphas = frame(index);
            bool atEdge = false;
            for (int y = 0; y < height; ++y) {
                atEdge |= alphas[y * width] != 0 || alphas[y * width + width - 1] != 0;
            }
            if (atEdge) {
                cut.push_back(index);
            }
            if (std::ranges::count_if(alphas, [](uint8_t alpha) { return alpha > 0; }) < kLeastInk) {
                blank.push_back(index);
            }
            if (index + 1 < frames && alphas == frame(index + 1)) {
                repeated.push_back(index);
            }
        }
        EXPECT_EQ(cut, std::vector<int>{});
        EXPECT_EQ(blank, std::vector<int>{});
        EXPECT_EQ(repeated, std::vector<int>{});
    }
}

TEST(Readout, HoldsThePeakOfTheChosenMeterForASecond) {
    FrontView ui;
    const auto peakAfter = [&](float input, float output) {
        ui.editor.UpdateLevelMeters(input, output);
        return ui.FrameOf(Bitmap::ReadoutPeak);
    };
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), 32);
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutPeak), std::nullopt);

    ui.clock.SetTick(UINT32_MAX - 500);
    EXPECT_EQ(peakAfter(1, 0.5f), 120);
    EXPECT_EQ(peakAfter(1, 0.9f), 60);
    EXPECT_EQ(peakAfter(1, 0), 60);
    ui.editor.RefreshFrontOrBack();
    ui.clock.SetTick(499);
    EXPECT_EQ(peakAfter(1, 0), 60);
    ui.clock.Advance(1);
    EXPECT_EQ(peakAfter(1, 0), 150);

    ui.Click({548, 50});  // on the label IN
    EXPECT_EQ(peakAfter(1, 0), 0);
    EXPECT_EQ(ui.FrameOf(Bitmap::ReadoutNames), 31);
    ui.Click({610, 50});
    EXPECT_EQ(peakAfter(1, 0.5f), 120);

    ui.Click(ui.CentreOf(Bitmap::Mono));
    EXPECT_EQ(peakAfter(1, 1), std::nullopt);
}

TEST(LevelMeters, RiseAtOnceAndFallInTwentyBlocks) {
    FrontView ui;
    const VXUI::CControl* input = ui.Find(Bitmap::LevelMeter);
    ui.editor.UpdateLevelMeters(1, 0.25f);
    for (int block = 0; block <= 22; ++block) {
        EXPECT_NEAR(input->getValue(), std::max(1 - block / 20.0, 0.0), 1e-5);
        ui.editor.UpdateLevelMeters(0, 0.25f);
    }
}

TEST(FrontView, IsFedSafelyWhileItIsRebuiltAndClosed) {
    FrontView ui;
    std::atomic<int> blocks = 0;
    const std::jthread audio([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            ui.rig.Play(StereoNoise(1024));
            ++blocks;
        }
    });
    const auto letAudioRun = [&] {
        for (const int until = blocks + 3; blocks < until;) {
            ui.editor.drawOGL();
        }
    };
    for (int round = 0; round < 3; ++round) {
        ui.Tap({548, 50});
        ui.Tap(Bitmap::Analysis);
        letAudioRun();
        ui.editor.close();
        ui.Open();
    }
    letAudioRun();
    EXPECT_GT(ui.FrameOf(Bitmap::LevelMeter), 20);
}

}  // namespace
