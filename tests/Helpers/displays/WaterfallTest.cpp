#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DisplayRig.h"
#include "Helpers/displays/Waterfall.h"

namespace {

using namespace VXUI;
using Mode = CCompositeWaterfall::Mode;

constexpr CRect kArea = CRect::At({53, 31}, 400, 200);
constexpr int kHistoryRows = 165;
constexpr int kGreyPalette = 5;  // the louder the brighter

int PixelOf(double frequency) {
    return static_cast<int>(400 * std::log(frequency / 20) / std::log(22000.0 / 20));
}

template <class Waterfall>
struct Rig : DisplayRig {
    Rig() : graph(AddGraph<Waterfall>(kArea, &editor)) { graph->extractOption = false; }

    Picture Look() { return Draw().Crop(kArea); }
    Picture Play(const std::vector<float>& leftTone, const std::vector<float>& rightTone) {
        Feed(leftTone, rightTone);
        return Look();
    }

    Waterfall* graph;
};

struct LevelRig : Rig<CCompositeWaterfall> {
    LevelRig() { graph->paletteIndex = kGreyPalette; }
};

/// The column of a row's brightest pixel.
int Brightest(const Picture& picture, int row) {
    const std::vector<CColor> pixels = picture.Crop({0, row, picture.width, row + 1}).pixels;
    return static_cast<int>(std::ranges::max_element(pixels, {}, &CColor::green) - pixels.begin());
}

int LitRows(const Picture& picture) {
    return picture.Crop({0, 0, picture.width, kHistoryRows + 2}).InkBounds().bottom;
}

TEST(Waterfall, LevelsAreCompressedLogarithmically) {
    EXPECT_FLOAT_EQ(CWaterfall::Compress(255), 1);
    EXPECT_FLOAT_EQ(CWaterfall::Compress(1000), 1);
    EXPECT_FLOAT_EQ(CWaterfall::Compress(255 / std::numbers::e_v<float>), 0.85f);
    EXPECT_EQ(CWaterfall::Compress(0.3f), 0);
    EXPECT_EQ(CWaterfall::Compress(0), 0);
}

TEST(Waterfall, EachSpectrumIsOneRowThatScrollsDownToTheLabels) {
    LevelRig ui;
    for (const double frequency : {1000, 3000, 9000}) {
        ui.Play(Tone(frequency, -20), {});
    }
    const Picture picture = ui.Look();
    EXPECT_EQ(LitRows(picture), 3);
    EXPECT_NEAR(Brightest(picture, 0), PixelOf(9000), 1);
    EXPECT_NEAR(Brightest(picture, 1), PixelOf(3000), 1);
    EXPECT_NEAR(Brightest(picture, 2), PixelOf(1000), 1);

    // Far more rows than the cache holds, without a draw.
    for (int row = 0; row < kHistoryRows - 2; ++row) {
        ui.graph->CacheTopLine();
    }
    const Picture full = ui.Look();
    EXPECT_EQ(LitRows(full), kHistoryRows);
    EXPECT_NEAR(Brightest(full, kHistoryRows - 1), PixelOf(3000), 1);
}

TEST(Waterfall, ItStandsWhileFrozenAndStartsAgainAfterwardsOrOnANewRange) {
    LevelRig ui;
    ui.graph->extractOption = true;
    ui.Play(Tone(1000, -20), {});
    const Picture before = ui.Play(Tone(1000, -20), {});
    ui.graph->SetFreezeDisplay(true);
    EXPECT_EQ(ui.Play(Tone(5000, -20), {}), before);

    ui.graph->SetFreezeDisplay(false);
    const Picture after = ui.Play(Tone(5000, -20), {});
    EXPECT_EQ(LitRows(after), 1);
    EXPECT_EQ(after.At(PixelOf(1000), 0), kBlackCColor);  // no smoothing with the old rows

    ui.graph->SetFreqRange(100, 10000, true);
    const Picture zoomed = ui.Play(Tone(1000, -20), {});
    EXPECT_EQ(LitRows(zoomed), 1);
    EXPECT_NEAR(Brightest(zoomed, 0), 200, 1);
}

TEST(Waterfall, TheCompositeModesChooseTheChannels) {
    LevelRig ui;
    const auto brightness = [&](std::optional<Mode> mode) {
        if (mode) {
            ui.graph->SetCompositeMode(*mode);
        }
        const Picture picture = ui.Play(Tone(1000, -20), Tone(2000, -20));
        return std::pair<int, int>{picture.At(PixelOf(1000), 0).green, picture.At(PixelOf(2000), 0).green};
    };
    const auto [left, noRight] = brightness(std::nullopt);
    const auto [noLeft, right] = brightness(Mode::Right);
    EXPECT_GT(std::min(left, right), 150);
    EXPECT_EQ(std::max(noLeft, noRight), 0);
    EXPECT_EQ(brightness(Mode::Larger), std::pair(left, right));
    // Half the level is 0.15 ln 2 lower on a palette that rises by 155 in 0.9.
    EXPECT_NEAR(brightness(Mode::Mean).first, left - 0.15 * std::numbers::ln2 * 155 / 0.9, 2);
}

TEST(Waterfall, TheStereoColoursTellLeftFromRightAndLeaveMonoDark) {
    Rig<CStereoWaterfall> ui;
    ui.graph->SetColourOffset(0.5f);
    const Picture apart = ui.Play(Tone(1000, -20), Tone(2000, -20));
    const CColor left = apart.At(PixelOf(1000), 0);
    const CColor right = apart.At(PixelOf(2000), 0);
    EXPECT_GT(left.red, left.blue + 50);
    EXPECT_GT(right.blue, right.red + 50);
    EXPECT_EQ(ui.graph->GetColourOffset(), 0);
    EXPECT_EQ(ui.Play(Tone(1000), Tone(1000)).Crop({0, 0, 400, 1}).InkBounds(), CRect{});
}

TEST(Waterfall, DraggingTheColourBarShiftsItsColoursAndThoseOfNewRows) {
    LevelRig ui;
    const Picture before = ui.Play(Tone(1000, -20), {});
    EXPECT_EQ(before.Crop({0, 182, 400, 200}).InkBounds(), (CRect{21, 0, 380, 5}));  // it begins in black

    const CPoint grip = kArea.topLeft() + CPoint{100, 184};
    ui.Drag({grip, grip + CPoint{20, 0}, grip + CPoint{36, 0}});
    EXPECT_FLOAT_EQ(ui.graph->GetColourOffset(), 0.1f);
    ASSERT_EQ(ui.editor.messages.size(), 3U);
    EXPECT_EQ(ui.editor.messages.back().message, ControlMessage::ColourOffsetChanged);
    EXPECT_FLOAT_EQ(ui.editor.messages.back().a, 0.1f);
    const Picture after = ui.Play(Tone(1000, -20), {});
    EXPECT_LE(after.Crop({136, 182, 336, 187}).Distance(before.Crop({100, 182, 300, 187})), 1);
    EXPECT_NEAR(after.At(PixelOf(1000), 0).green, after.At(PixelOf(1000), 1).green - 0.1 * 155 / 0.9, 2);

    ui.Drag({grip, grip + CPoint{36, 0}}, kLeftButton | kShift);
    EXPECT_FLOAT_EQ(ui.graph->GetColourOffset(), 0.11f);
    ui.Drag({grip, grip + CPoint{900, 0}});
    EXPECT_EQ(ui.graph->GetColourOffset(), 1);
    ui.Click(grip, kLeftButton | kControl);
    EXPECT_EQ(ui.graph->GetColourOffset(), 0);

    // Just above the bar, the labels still zoom.
    ui.Drag({grip - CPoint{0, 9}, grip - CPoint{0, 59}});
    EXPECT_GT(ui.graph->GetFreqRange().low, 20);
}

}  // namespace
