#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DisplayRig.h"
#include "Helpers/displays/CorrelationGraph.h"
#include "Helpers/displays/Vectorscope.h"
#include "Helpers/displays/WaveFormGraph.h"

namespace {

using namespace VXUI;
using ViewType = CVectorscope::EViewType;

constexpr CPoint kCorner{53, 31};

/// One display away from the origin. Pictures are of it alone.
template <class Display>
struct Rig : DisplayRig {
    Rig(int width, int height)
        : DisplayRig(width + 2 * kCorner.h, height + 2 * kCorner.v),
          area(CRect::At(kCorner, width, height)),
          display(Add<Display>(area, &editor, &editor)) {}

    Picture Look() { return Draw().Crop(area); }

    /// Blocks of a sine, times a gain for each side.
    void Store(double leftGain, double rightGain, int blocks = 1, int frames = 2048) {
        const auto leftBlock = signals::Sine(frames, 997, kRate, leftGain, 0.3);
        const auto rightBlock = signals::Sine(frames, 997, kRate, rightGain, 0.3);
        for (int i = 0; i < blocks; ++i) {
            display->StoreValues(leftBlock.data(), rightBlock.data(), frames);
        }
    }

    CRect area;
    Display* display;
};

/// The bounds of the pixels that pass `test`.
template <class Test>
CRect BoundsOf(Picture picture, Test test) {
    for (CColor& pixel : picture.pixels) {
        pixel = test(pixel) ? kWhiteCColor : kBlackCColor;
    }
    return picture.InkBounds();
}

bool IsGreen(CColor colour) {
    return colour.green > colour.red + 60;
}

bool IsAmber(CColor colour) {
    return colour.red > colour.blue + 100;
}

testing::AssertionResult IsNear(const CRect& a, const CRect& b, int pixels) {
    const bool near = std::max({std::abs(a.left - b.left), std::abs(a.top - b.top),
                                std::abs(a.right - b.right), std::abs(a.bottom - b.bottom)}) <= pixels;
    return testing::AssertionResult(near)
           << testing::PrintToString(a) << " against " << testing::PrintToString(b);
}

TEST(Vectorscope, DirectionsRunFromOpposedOverLeftMonoAndRightToOpposed) {
    struct Case {
        float left;
        float right;
        int bin;
    };
    for (const Case c : {Case{1, -1, 0},
                         {1, -0.99f, 0},
                         {1, 0, 7},
                         {-1, 0, 7},
                         {1, 1, 15},
                         {-1, -1, 15},
                         {0, 1, 23},
                         {-0.99f, 1, 30},
                         {-1, 1, 30}}) {
        EXPECT_EQ(PolarField::BinOf(c.left, c.right), c.bin) << c.left << ", " << c.right;
    }
}

TEST(Vectorscope, TheCloudStandsForMonoLiesForOpposedAndLeansToTheLouderSide) {
    struct Case {
        double left;
        double right;
        CRect ink;
    };
    Rig<CVectorscope> ui(200, 150);  // full scale is 36 cells
    for (const Case& c : {Case{0.5, 0.5, {100, 39, 100, 111}}, Case{0.5, -0.5, {64, 75, 136, 75}},
                          Case{1, 0, {64, 39, 136, 111}}, Case{9, 9, {100, 3, 100, 147}}}) {
        ui.display->Clear();
        ui.Store(c.left, c.right);
        EXPECT_TRUE(IsNear(ui.Look().InkBounds(), c.ink, 3));
    }

    ui.display->Clear();
    ui.Store(1, 0);
    const Picture picture = ui.Look();
    EXPECT_FALSE(picture.Crop({60, 35, 80, 55}).InkBounds().isEmpty());
    EXPECT_TRUE(picture.Crop({120, 35, 140, 55}).InkBounds().isEmpty());
    ui.Store(0, 0, 40);
    EXPECT_TRUE(IsNear(ui.Look().InkBounds(), {100, 75, 100, 75}, 3));
}

TEST(Vectorscope, AutoGainFillsTheViewAndTheTrailJoinsTheSamples) {
    Rig<CVectorscope> ui(200, 150);
    ui.display->m_bAutoGain = true;
    ui.Store(0.5, 0.5);
    EXPECT_TRUE(IsNear(ui.Look().InkBounds(), {100, 3, 100, 147}, 3));
    ui.Store(0, 0);
    EXPECT_NEAR(ui.display->m_fGain, 2, 0.001);
    ui.Store(1e-9, 0);
    EXPECT_EQ(ui.display->m_fGain, 10000);

    std::vector<float> jump(2048, 1);
    jump.back() = -1;
    for (const bool trail : {false, true}) {
        ui.display->Clear();
        ui.display->m_bTrail = trail;
        ui.display->StoreValues(jump.data(), jump.data(), 2048);
        EXPECT_EQ(ui.Look().Crop({90, 60, 110, 90}).InkBounds().height(), trail ? 30 : 0);
    }
}

TEST(Vectorscope, OnlyWholeFramesShowAndTheRestOfTheirBlockIsDropped) {
    Rig<CVectorscope> ui(200, 150);
    ui.Store(1, 1, 1, 2047);
    EXPECT_TRUE(ui.Look().InkBounds().isEmpty());
    ui.Store(1, 1, 1, 3000);
    const Picture first = ui.Look();
    EXPECT_FALSE(first.InkBounds().isEmpty());
    ui.Store(1, -1, 1, 2047);
    ui.display->m_bFrozen = true;
    ui.Store(1, -1);
    EXPECT_EQ(ui.Look(), first);
}

TEST(Vectorscope, TheFanPointsAtTheSourceAndTheBalanceFollows) {
    struct Case {
        double left;
        double right;
        CRect fan;
        int pointer;
    };
    // The fan stands on (100, 101); the left and right bins lie 48 degrees from upright.
    Rig<CVectorscope> ui(200, 200);
    for (const Case& c : {Case{1, 1, {100, 2, 100, 101}, 100}, Case{1, 0, {26, 34, 100, 101}, 6},
                          Case{0, 1, {100, 34, 173, 101}, 194}, Case{1, -1, {1, 101, 199, 101}, 100}}) {
        ui.display->SetViewType(ViewType::Polar);
        ui.Store(c.left, c.right, 150);
        const Picture picture = ui.Look();
        EXPECT_TRUE(IsNear(BoundsOf(picture, IsGreen), c.fan, 2));
        const CRect pointer =
            BoundsOf(picture.Crop({0, 122, 200, 135}), [](CColor p) { return p.green > 200; });
        EXPECT_TRUE(IsNear(pointer, {c.pointer - 2, 0, c.pointer + 2, 13}, 1));
    }
}

TEST(Vectorscope, ThePeakCurveHoldsWhatNoDrawSawAndThenFalls) {
    Rig<CVectorscope> ui(200, 200);
    ui.display->SetViewType(ViewType::Polar);
    ui.display->SetHoldTime(2000);
    ui.Store(1, 1, 20);
    ui.Store(0, 0, 40);
    ui.Look();
    ui.clock.Advance(2000);
    EXPECT_NEAR(BoundsOf(ui.Look(), IsAmber).top, 2, 1);
    ui.clock.Advance(400);
    EXPECT_LE(BoundsOf(ui.Look(), IsAmber).height(), 2);
}

TEST(Correlation, IsPearsonsAndZeroForAConstant) {
    const auto correlate = [](const std::vector<float>& a, const std::vector<float>& b) {
        return CCorrelationGraph::GetCorrelation(a, b, CCorrelationGraph::GetCorrelationInfo(a, b));
    };
    EXPECT_FLOAT_EQ(correlate({1, 2, 3, 4}, {11, 13, 12, 14}), 0.8f);
    EXPECT_NEAR(correlate(signals::Sine(64, 1, 16), signals::Sine(64, 1, 16, 0.1, 1)), std::cos(1), 1e-6);
    EXPECT_EQ(correlate({0.1f, 0.1f, 0.1f}, {1, 2, 3}), 0);
    EXPECT_EQ(correlate({}, {}), 0);
}

CRect WhiteIn(const Picture& picture, int top, int bottom) {
    return BoundsOf(picture.Crop({0, top, picture.width, bottom}),
                    [](CColor p) { return p == kWhiteCColor; });
}

TEST(Correlation, ThePointerGoesToTheEndsAtOnceAfterAClear) {
    struct Case {
        double rightGain;
        int column;  // of 299
    };
    Rig<CCorrelationGraph> ui(300, 40);
    for (const Case& c : {Case{0.3, 298}, Case{-1, 0}, Case{0, 149}}) {
        ui.display->Clear();
        ui.Store(1, c.rightGain);
        const Picture picture = ui.Look();
        EXPECT_EQ(WhiteIn(picture, 0, 15),
                  (CRect{std::max(c.column - 1, 0), 0, std::min(c.column + 3, 300), 10}));
        EXPECT_EQ(WhiteIn(picture, 15, 16), (CRect{c.column, 0, c.column + 1, 1}));
    }
}

TEST(Correlation, TheStripGlowsAtOnceWhileThePointerLagsAndTheHistoryScrolls) {
    Rig<CCorrelationGraph> ui(300, 40);
    ui.Store(1, 1);
    ui.Look();
    for (int frame = 0; frame < 20; ++frame) {
        ui.Store(1, -1);
        ui.Look();
    }
    const Picture picture = ui.Look();
    EXPECT_EQ(picture.At(0, 5), (CColor{200, 0, 0}));
    EXPECT_EQ(picture.At(149, 5), kBlackCColor);
    EXPECT_EQ(picture.At(0, 15), (CColor{100, 0, 0}));
    EXPECT_EQ(picture.At(298, 34), (CColor{0, 100, 0}));
    for (int age = 0; age <= 20; ++age) {
        EXPECT_NEAR(WhiteIn(picture, 15 + age, 16 + age).left, 298 * std::pow(0.99, 20 - age), 1) << age;
    }
    EXPECT_TRUE(picture.Crop({0, 36, 300, 40}).InkBounds().isEmpty());
    EXPECT_GE(WhiteIn(picture, 13, 14).width(), 4);  // the last movement

    ui.display->m_bFrozen = true;
    ui.Store(1, 1);
    EXPECT_EQ(ui.Look(), picture);
}

TEST(Correlation, MoreLinesThanTheCacheHoldsAllReachTheHistory) {
    Rig<CCorrelationGraph> ui(300, 60);
    ui.Store(1, 0);
    ui.Look();
    for (int line = 0; line < 25; ++line) {
        ui.display->CacheTopLine();
    }
    ui.display->CacheTopLineInner(10);
    EXPECT_EQ(WhiteIn(ui.Look(), 15, 60), (CRect{149, 0, 150, 26}));
}

struct WaveRig : Rig<CWaveFormGraph> {
    WaveRig() : Rig(200, 100) {
        display->SetDataStore(0, &left.store);
        display->SetDataStore(1, &right.store);
    }

    /// A tone whose right channel is opposed and half as loud.
    Picture Play(double frequency, int blockSize) {
        constexpr int kLength = 8 * 1024;
        const auto leftTone = signals::Sine(kLength, frequency, kRate, 0.2, 0.01);
        const auto rightTone = signals::Sine(kLength, frequency, kRate, -0.1, 0.01);
        for (int at = 0; at < kLength; at += blockSize) {
            if (at % 1024 == 0) {
                Feed(leftTone, rightTone);
                Look();
            }
            display->StoreValues(&leftTone[at], &rightTone[at], blockSize);
        }
        return Look();
    }
};

/// The mean row of a colour in one column.
double RowOf(const Picture& picture, int column, CColor colour) {
    const CRect ink = BoundsOf(picture.Crop({column, 0, column + 1, picture.height}),
                               [&](CColor p) { return p == colour; });
    return ink.isEmpty() ? NAN : (ink.top + ink.bottom) / 2.0;
}

TEST(WaveForm, OnePeriodFillsTheViewFromAFallingZeroCrossing) {
    struct Case {
        int period;  // a whole bin, so that it is found exactly
        int blockSize;
        const char* text;
    };
    // Blocks that keep step with the period, and periods longer than a block and than the view.
    for (const Case& c : {Case{64, 512, "Frequency = 689 Hz"}, Case{128, 32, "Frequency = 345 Hz"},
                          Case{1024, 64, "Frequency = 43 Hz"}}) {
        SCOPED_TRACE(c.period);
        WaveRig ui;
        const Picture picture = ui.Play(kRate / c.period, c.blockSize);
        EXPECT_EQ(ui.display->GetPeriod(), c.period);
        EXPECT_EQ(ui.display->FrequencyText(), c.text);
        for (const int x : {25, 50, 75, 125, 175}) {
            const double wave = std::sin(2 * std::numbers::pi * x / 200);
            EXPECT_NEAR(RowOf(picture, x, {127, 75, 0}), 50 - 50 * wave, 4) << x;
            EXPECT_NEAR(RowOf(picture, x, {0, 0, 178}), 50 + 25 * wave, 3) << x;
        }
        EXPECT_FALSE(BoundsOf(picture, [](CColor p) { return p.green > 200; }).isEmpty());  // the text
    }
}

TEST(WaveForm, WithoutAPitchThereIsOnlyTheBackground) {
    WaveRig ui;
    const Picture background = Picture(200, 100).Fill({0, 49, 200, 51}, kGreyCColor);
    ui.Store(1, 1);
    EXPECT_EQ(ui.Look(), background);

    EXPECT_NE(ui.Play(1000, 512), background);
    EXPECT_EQ(ui.display->GetPeriod(), 44);
    EXPECT_EQ(ui.display->FrequencyText(), "Frequency = 1.0 kHz");

    ui.Feed({}, {});
    EXPECT_EQ(ui.Look(), background);
}

}  // namespace
