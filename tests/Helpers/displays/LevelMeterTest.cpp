#include <gmock/gmock.h>

#include <cmath>

#include "DisplayRig.h"
#include "Helpers/displays/LevelMeter.h"

namespace {

using namespace VXUI;
using Bar = CLevelMeter::Bar;
using Direction = CLevelMeter::EBarDir;
using Scale = CLevelMeter::EVolScale;
using Style = CLevelMeter::EBarStyle;

// The scale runs from row 25 to row 325: five pixels for each decibel.
constexpr CPoint kCorner{37, 21};
constexpr int kLength = 327;
constexpr int kThickness = 60;
constexpr int kReadoutHeight = 20;
constexpr int RowOf(int db) {
    return 25 - 5 * db;
}
// Columns through the bars of a meter without thin ones, and through the strip that drags the scale.
constexpr int kLeftBar = 7;
constexpr int kRightBar = 16;
constexpr int kStrip = 55;

float Level(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

struct MeterRig : DisplayRig {
    explicit MeterRig(Direction direction = Direction::Vertical)
        : DisplayRig(direction == Direction::Vertical ? 110 : 380,
                     direction == Direction::Vertical ? 360 : 100),
          vertical(direction == Direction::Vertical) {
        const CRect area =
            vertical ? CRect::At(kCorner, kThickness, kLength) : CRect::At(kCorner, kLength, kThickness);
        meter = Add<CLevelMeter>(area, kReadoutHeight, &editor, &editor);
        meter->SetBarDir(direction);
        meter->SetVolScale(Scale::Digital);
        meter->m_bShowTicks = false;
    }

    /// The pixel of the window at a column and row of the meter stood upright.
    CPoint At(int column, int row) const {
        return kCorner + (vertical ? CPoint{column, row} : CPoint{kLength - 1 - row, column});
    }

    /// One frame with a block of sines that peak at these levels.
    Picture Play(float leftPeak, float rightPeak, int frames = 1024) {
        clock.Advance(10);
        KeepPlaying();
        meter->StoreValues(signals::Sine(frames, 1, 16, leftPeak).data(),
                           signals::Sine(frames, 1, 16, rightPeak).data(), frames);
        return Draw();
    }

    void Settle(float leftPeak, float rightPeak) {
        for (int frame = 0; frame < 40; ++frame) {
            Play(leftPeak, rightPeak);
        }
    }

    int FirstLitRow(const Picture& picture, int column) const {
        int row = RowOf(0);
        while (row < RowOf(-60) && picture.At(At(column, row)) == kBlackCColor) {
            ++row;
        }
        return row;
    }

    bool vertical;
    CLevelMeter* meter;
};

std::vector<std::string> LabelTexts(const CLevelMeter& meter) {
    std::vector<std::string> texts;
    for (const auto& label : meter.ScaleLabels()) {
        texts.push_back(label.text);
    }
    return texts;
}

class LevelMeterDirections : public testing::TestWithParam<Direction> {};
INSTANTIATE_TEST_SUITE_P(, LevelMeterDirections, testing::Values(Direction::Vertical, Direction::Horizontal),
                         [](auto row) { return std::string(CLevelMeter::BarDirName(row.param)); });

TEST_P(LevelMeterDirections, APeakShowsAtOnceInEveryStyle) {
    struct Case {
        Style style;
        CColor atMinus2;
        CColor atMinus6;
        CColor atMinus30;
        bool blends;
    };
    MeterRig ui(GetParam());
    ui.meter->m_bShowHoldLine = false;
    for (const Case& c : {Case{Style::Solid, kRedCColor, kRedCColor, kRedCColor, false},
                          Case{Style::Sharp, kRedCColor, kYellowCColor, kGreenCColor, false},
                          Case{Style::Smooth, {255, 64, 0}, kYellowCColor, kGreenCColor, true}}) {
        SCOPED_TRACE(CLevelMeter::BarStyleName(c.style));
        ui.meter->Clear();
        ui.meter->m_barStyle = c.style;
        const Picture picture = ui.Play(Level(-0.5), Level(-20.1));

        EXPECT_EQ(ui.FirstLitRow(picture, kLeftBar), RowOf(0) + 2);
        EXPECT_EQ(ui.FirstLitRow(picture, kRightBar), RowOf(-20));
        const CColor nearTop = picture.At(ui.At(kLeftBar, RowOf(-2)));
        EXPECT_EQ(nearTop.red, c.atMinus2.red);
        EXPECT_NEAR(nearTop.green, c.atMinus2.green, c.blends ? 20 : 0);
        EXPECT_EQ(picture.At(ui.At(kLeftBar, RowOf(-6))), c.atMinus6);
        EXPECT_EQ(picture.At(ui.At(kLeftBar, RowOf(-30))), c.atMinus30);
        EXPECT_EQ(picture.At(ui.At(kRightBar, RowOf(-60) - 1)), kGreenCColor);
    }
}

TEST_P(LevelMeterDirections, DraggingTheScaleZoomsRoundThePointerAndScrollsWithIt) {
    MeterRig ui(GetParam());
    constexpr int kRow = kLength / 3;                          // a third of the way down the range: -20 dB
    ui.Drag({ui.At(kStrip, kRow), ui.At(kStrip - 69, kRow)});  // exp(-0.69) is a half
    EXPECT_NEAR(ui.meter->m_range.high, -10, 0.2);
    EXPECT_NEAR(ui.meter->m_range.low, -40, 0.2);
    ASSERT_EQ(ui.editor.messages.size(), 2U);
    EXPECT_EQ(ui.editor.messages[0].message, ControlMessage::DbRangeChanged);
    EXPECT_EQ(ui.editor.messages[0].a, 0);
    EXPECT_EQ(ui.editor.messages[1].a, 1);

    ui.Drag({ui.At(kStrip, 2 * kRow), ui.At(kStrip, kRow)});
    EXPECT_NEAR(ui.meter->m_range.high, -20, 0.2);
    ui.Drag({ui.At(kStrip, 2 * kRow), ui.At(kStrip, kRow)}, kLeftButton | kShift);
    EXPECT_NEAR(ui.meter->m_range.high, -21, 0.2);
    ui.Drag({ui.At(kStrip, kRow), ui.At(kStrip + 300, kRow)});
    EXPECT_EQ(ui.meter->m_range, (AxisRange{-120, 0}));

    ui.Click(ui.At(kStrip, kRow), kLeftButton | kControl);
    EXPECT_EQ(ui.meter->m_range, (AxisRange{-60, 0}));
    ui.meter->m_bScaleDraggable = false;
    ui.Drag({ui.At(kStrip, kRow), ui.At(kStrip - 69, kRow)});
    EXPECT_EQ(ui.meter->m_range, (AxisRange{-60, 0}));
}

TEST_P(LevelMeterDirections, AClipStaysLitUntilTheReadOutsAreClicked) {
    MeterRig ui(GetParam());
    ui.Play(0.998f, 0.999f);
    const Picture later = ui.Play(0, 0);
    EXPECT_EQ(later.At(ui.At(0, 0)), kBlackCColor);
    EXPECT_EQ(later.At(ui.At(kThickness - 1, 0)), (CColor{255, 64, 64}));

    ui.Click(ui.At(10, 10));
    ui.Play(0, 0);
    EXPECT_FALSE(ui.meter->IsClipLit(1));
}

TEST_P(LevelMeterDirections, ACustomLayoutPlacesBarsAndScaleAndLeavesTheBackground) {
    MeterRig ui(GetParam());
    const auto place = [&](const CRect& upright) { return ui.meter->OrientRect(upright); };
    ui.meter->SetBarRects(place({1, 100, 4, 220}), place({8, 100, 12, 160}));
    ui.meter->SetIndicatorRects(place({0, 40, 20, 70}), place({20, 40, 40, 70}));
    ui.meter->m_bCustomLayout = true;
    ui.meter->m_barStyle = Style::Sharp;
    const Picture picture = ui.Play(1, Level(-30.1));

    EXPECT_EQ(picture.At(ui.At(0, 40)), (CColor{255, 64, 64}));
    EXPECT_EQ(picture.At(ui.At(2, 104)), kRedCColor);
    EXPECT_EQ(picture.At(ui.At(2, 112)), kYellowCColor);
    EXPECT_EQ(picture.At(ui.At(2, 219)), kGreenCColor);
    EXPECT_EQ(picture.At(ui.At(2, 220)), DisplayRig::kBackdrop);
    EXPECT_EQ(picture.At(ui.At(9, 129)), DisplayRig::kBackdrop);
    EXPECT_EQ(picture.At(ui.At(9, 130)), kWhiteCColor);
    ui.meter->CalcScaleGeometry();
    EXPECT_EQ(ui.meter->ScaleLabels().front().row, 100);
}

TEST(LevelMeter, TheBarFallsWhileTheHoldLineWaitsASecond) {
    MeterRig ui;
    ui.Play(Level(-10.1), 0);
    Picture picture = ui.Play(0, 0);
    for (int frame = 1; frame < 10; ++frame) {
        picture = ui.Play(0, 0);
    }
    EXPECT_EQ(picture.At(ui.At(kLeftBar, RowOf(-10))), kWhiteCColor);
    const int barTop = RowOf(0) + static_cast<int>(5 * (10.1 - signals::Db(std::pow(0.85, 10))));
    EXPECT_EQ(picture.At(ui.At(kLeftBar, barTop - 1)), kBlackCColor);
    EXPECT_EQ(picture.At(ui.At(kLeftBar, barTop)), kGreenCColor);
    EXPECT_EQ(ui.meter->ReadoutText(1, Bar::Primary), "-");

    ui.clock.Advance(890);
    ui.Play(0, 0);
    EXPECT_EQ(ui.meter->ReadoutText(0, Bar::Primary), "10.1");
    ui.Settle(0, 0);  // 40 frames of 10 ms, each dividing by 10^0.005
    EXPECT_EQ(ui.meter->ReadoutText(0, Bar::Primary), "14.1");
}

TEST(LevelMeter, AFrameShowsTheLoudestBlockSinceTheLast) {
    MeterRig ui;
    const float loud = 2;
    const float quiet = 0.00001f;
    ui.meter->StoreValues(&loud, &quiet, 1);
    ui.Play(0.1f, 0);
    EXPECT_EQ(ui.meter->ReadoutText(0, Bar::Primary), "0.0");
    EXPECT_FALSE(ui.meter->IsSilent());
    ui.meter->StoreValues(&quiet, &quiet, 1);
    EXPECT_TRUE(ui.meter->IsSilent());
}

TEST(LevelMeter, RmsWaitsForAWholeWindowAndReadsASineAsItsPeak) {
    MeterRig ui;
    ui.meter->SetVolScale(Scale::K12);
    ui.Play(0.1f, 0, 1023);
    EXPECT_EQ(ui.meter->ExtractValue(0, Bar::Primary).displayed, 0);
    ui.Play(0.1f, 0, 1);
    EXPECT_NEAR(ui.meter->ExtractValue(0, Bar::Primary).displayed, 0.1 * (1 - 0.8 * 0.8), 0.0002);
    ui.Settle(0.1f, 0);
    EXPECT_EQ(ui.meter->ReadoutText(0, Bar::Primary), "8.0");
}

TEST(LevelMeter, TheThinBarsLieOutsideAndShowTheOtherMeasure) {
    MeterRig ui;
    ui.meter->SetVolScale(Scale::MidSideDigAndRms);
    // One sample in eight: the RMS lies 9 dB below the peak, and reads 3 dB higher.
    std::vector<float> pulses(1024);
    for (size_t i = 0; i < pulses.size(); i += 8) {
        pulses[i] = Level(-10.1);
    }
    for (int frame = 0; frame < 40; ++frame) {
        ui.KeepPlaying();
        ui.meter->StoreValues(pulses.data(), pulses.data(), 1024);
        ui.Draw();
    }
    const Picture picture = ui.Draw();
    EXPECT_EQ(ui.FirstLitRow(picture, 5), RowOf(-16));
    EXPECT_EQ(ui.FirstLitRow(picture, 13), RowOf(-10));
    EXPECT_EQ(ui.FirstLitRow(picture, 22), RowOf(-60));  // a mono signal has no side
    EXPECT_EQ(ui.FirstLitRow(picture, 30), RowOf(-60));

    ui.meter->SwitchToCustomScale();
    EXPECT_EQ(CLevelMeter::VolScaleName(ui.meter->GetVolScale()), "Custom Dig+RMS");
    EXPECT_EQ(CLevelMeter::VolScaleName(static_cast<Scale>(14)), "");
}

TEST(LevelMeter, ItStandsWhileFrozenAndFallsWhenTheAudioStops) {
    MeterRig ui;
    const Picture before = ui.Play(0.5f, 0.25f);
    ui.meter->m_bFrozen = true;
    ui.clock.Advance(5000);
    EXPECT_EQ(ui.Play(1, 0), before);

    ui.meter->m_bFrozen = false;
    EXPECT_FLOAT_EQ(ui.meter->ExtractValue(0, Bar::Primary).displayed, 0.5f);
    ui.clock.Advance(501);
    EXPECT_FLOAT_EQ(ui.meter->ExtractValue(0, Bar::Primary).displayed, 0.5f * 0.85f);
}

TEST(LevelMeter, LabelsFollowTheScaleAndZoomingCutsTheBarIntoSegments) {
    using testing::ElementsAre;
    MeterRig ui;
    ui.meter->SetVolScale(Scale::K12);
    EXPECT_THAT(LabelTexts(*ui.meter), ElementsAre("+4", "+8", "+12", "0", "-4", "-8", "-12", "-16", "-20",
                                                   "-24", "-28", "-32", "-36", "-40", "-44"));
    EXPECT_EQ(ui.meter->ScaleLabels().at(2).row, RowOf(0));
    // At 2.5 pixels a decibel every other label fits, and the run down from the scale's 0 starts afresh.
    ui.meter->SetVolScale(Scale::K14);
    ui.meter->m_range = {-120, 0};
    EXPECT_THAT(LabelTexts(*ui.meter), ElementsAre("+4", "+14", "0", "-8", "-16", "-24", "-32", "-40", "-48",
                                                   "-56", "-64", "-72", "-80", "-88", "-96"));

    ui.meter->SetVolScale(Scale::Digital);
    ui.meter->m_barStyle = Style::Solid;
    ui.meter->m_range = {-3, 0};  // 100 pixels for each decibel
    EXPECT_THAT(LabelTexts(*ui.meter), ElementsAre("0.0", "-0.5", "-1.0", "-1.5", "-2.0", "-2.5"));
    const Picture picture = ui.Play(1, 1);
    constexpr int kBarEdge = 4;
    EXPECT_EQ(picture.At(ui.At(kBarEdge, 125)), kBlackCColor);
    EXPECT_EQ(picture.At(ui.At(kBarEdge, 135)), kRedCColor);
    EXPECT_EQ(picture.At(ui.At(kLeftBar, 135)), kBlackCColor);
    EXPECT_EQ(picture.At(ui.At(kLeftBar, 140)), kRedCColor);
}

TEST(LevelMeter, ALabelNeedsRoomOnlyFromTheOneDrawnBefore) {
    constexpr Direction kUpright = Direction::Vertical;
    constexpr Direction kAcross = Direction::Horizontal;
    struct Row {
        Scale scale;
        Direction direction;
        int length;
        float bottom;
        std::string_view labels;
    };
    // Up from the K scale's 0 to its top, then down from its 0 again: more than 10 pixels from the label
    // drawn last is enough, however close an earlier one lies. Zoomed in, the run up starts with the first
    // label whose text fits inside the meter: at 0 to -9 dB the "+4" reaches a pixel short of the far edge,
    // and at 0 to -17 dB on K-20 the "+4" would stick out by five.
    constexpr Row kRows[] = {
        {Scale::K12, kAcross, 150, -60, "+4 +12 0 -8 -16 -24 -32"},
        {Scale::K12, kAcross, 150, -9, "+4 +6 +8 +10 +12"},
        {Scale::K20, kAcross, 150, -17, "+8 +12 +16 +20"},
        {Scale::K14, kAcross, 150, -60, "+4 +14 0 -8 -16 -24 -32"},
        {Scale::K20, kAcross, 150, -60, "+4 +12 +20 0 -8 -16 -24"},
        {Scale::K20, kAcross, 150, -120, "+4 +16 0 -12 -24 -36 -48 -60 -72"},
        {Scale::K12, kAcross, 150, -120, "+4 -8 -20 -32 -44 -56 -68 -80"},
        {Scale::K20, kUpright, 150, -120, "+4 +16 0 -12 -24 -36 -48 -60 -72 -84"},
        {Scale::K12, kUpright, 200, -120, "+4 +12 0 -8 -16 -24 -32 -40 -48 -56 -64 -72 -80 -88 -96"},
        {Scale::Digital, kAcross, 150, -120, "0 -12 -24 -36 -48 -60 -72 -84 -96"},
    };
    DisplayRig ui(400, 400);
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message()
                     << CLevelMeter::VolScaleName(row.scale) << ", " << CLevelMeter::BarDirName(row.direction)
                     << ", " << row.length << " pixels, down to " << row.bottom << " dB");
        const CRect area = row.direction == kUpright ? CRect::At({}, kThickness, row.length)
                                                     : CRect::At({}, row.length, kThickness);
        auto* meter = ui.Add<CLevelMeter>(area, kReadoutHeight, &ui.editor, &ui.editor);
        meter->SetBarDir(row.direction);
        meter->SetVolScale(row.scale);
        meter->m_range = {row.bottom, 0};
        meter->CalcScaleGeometry();
        std::string labels;
        for (const std::string& text : LabelTexts(*meter)) {
            labels += (labels.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(labels, row.labels);
    }
}

TEST(LevelMeter, HoveringShowsWhatAClickWouldDo) {
    MeterRig ui;
    const Picture plain = ui.Draw();
    const CRect readouts = CRect::At(kCorner, kThickness, kReadoutHeight);
    ui.Move(ui.At(10, 10));
    EXPECT_NE(ui.Draw().Crop(readouts), plain.Crop(readouts));
    ui.Move(ui.At(kStrip, 100));
    EXPECT_NE(ui.Draw().At(ui.At(kThickness - 1, 100)), kBlackCColor);
    ui.Move({0, 0});
    EXPECT_EQ(ui.Draw(), plain);
}

}  // namespace
