#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Helpers/displays/BinWalk.h"
#include "Helpers/displays/GridLines.h"
#include "Helpers/displays/Notes.h"
#include "Helpers/displays/PeakHold.h"
#include "Helpers/displays/ZoomDrag.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> LabelTexts(const std::vector<FreqLine>& lines) {
    std::vector<std::string> texts;
    for (const FreqLabel& label : LabelsFor(lines)) {
        texts.push_back(label.text);
    }
    return texts;
}

TEST(PeakHold, StaysForTheHoldTimeAndThenFallsAlsoWhenTheTicksWrap) {
    for (const uint32_t start : {1000U, 0xFFFF'FF00U}) {
        PeakHold level;
        PeakHold linear;
        const auto follow = [&](float latest, uint32_t after) {
            level.FollowLevel(latest, start + after, 5000, 0.02f);
            linear.FollowLinear(latest, start + after, 5000, 0.002f);
        };
        follow(1, 0);
        follow(0, 10);
        follow(0, 5000);
        EXPECT_EQ(level.value, 1);
        EXPECT_EQ(linear.value, 1);

        follow(0, 5100);
        follow(0, 5200);
        EXPECT_NEAR(level.value, std::pow(100, -0.04), 1e-6);
        EXPECT_NEAR(linear.value, 0.6, 1e-6);

        follow(0.25f, 9000);
        EXPECT_EQ(linear.value, 0.25f);
        linear.FollowLinear(0, kFrozenTick, 5000, 0.002f);
        EXPECT_EQ(linear.value, 0.25f);
    }
}

TEST(Zoom, KeepsItsAnchorAndItsLimits) {
    constexpr AxisRange kLimits{-100, 0};
    const float e = std::exp(1.0f);
    const struct {
        AxisRange from;
        ZoomStep step;
        AxisRange to;
    } cases[] = {
        {{-60, -40}, {0.25f, 100, 0}, {-55 - 5 * e, -55 + 15 * e}},
        {{-60, -40}, {0.25f, -1000, 0, 0.1f}, {-55 - 5 / e, -55 + 15 / e}},
        {{-60, -40}, {0.5f, 0, 0.5f}, {-70, -50}},
        {{-60, -40}, {0.5f, 1000, 0}, kLimits},
        {{-60, -40}, {0.5f, 0, 50}, {-100, -95}},
        {{-60, -40}, {0.5f, 0, -50}, {-5, 0}},
        {{-45, -40}, {0.5f, -100, 0}, {-45, -40}},
        {{-60, -40}, {0.5f, -5000, 0}, {-60, -40}},  // the ends would meet
    };
    for (const auto& [from, step, to] : cases) {
        const AxisRange zoomed = ZoomLinearRange(from, step, kLimits, 5);
        EXPECT_NEAR(zoomed.low, to.low, 1e-3) << step.widenPixels << " " << step.scroll;
        EXPECT_NEAR(zoomed.high, to.high, 1e-3) << step.widenPixels << " " << step.scroll;
    }
}

TEST(Notes, AreNamedAsOnAPiano) {
    const struct {
        int key;
        std::string name;
        bool isC;
    } cases[] = {{49, "A4", false}, {40, "C4", true},     {39, "B3", false}, {1, "A0", false},
                 {4, "C1", true},   {300, "G#25", false}, {0, "", false},    {301, "", false}};
    for (const auto& [key, name, isC] : cases) {
        NoteName text{'?'};
        EXPECT_EQ(FrequencyToNoteName(text, key), isC) << key;
        EXPECT_EQ(text.data(), name);
    }
    EXPECT_EQ(NearestKey(452), 49);
    EXPECT_EQ(NearestKey(454), 50);
    EXPECT_NEAR(KeyFrequency(40), 261.63, 0.01);
}

TEST(Grid, FrequencyLinesRunInTensAndAreLabelledWhereThereIsRoom) {
    const std::vector<FreqLine> lines = DecadeLines({{20, 22000}, 528}, 0);
    std::vector<float> majors;
    for (const FreqLine& line : lines) {
        EXPECT_EQ(line.x, static_cast<int>(std::log(line.frequency / 20) / std::log(1100) * 528));
        if (line.major) {
            majors.push_back(line.frequency);
        }
    }
    ASSERT_EQ(lines.size(), 35U);
    EXPECT_EQ(lines.front().frequency, 20);
    EXPECT_EQ(lines.back().frequency, 90000);
    EXPECT_THAT(majors, ElementsAre(100, 1000, 10000));
    EXPECT_THAT(LabelTexts({lines.begin(), lines.begin() + 27}),
                ElementsAre("30", "40", "60", "100", "200", "300", "400", "600", "1k", "2k", "3k", "4k", "6k",
                            "10k"));

    EXPECT_THAT(LabelTexts(DecadeLines({{1090, 1125}, 200}, 0)),
                testing::IsSupersetOf({"1.1k", "1.11k", "1.12k"}));
    EXPECT_THAT(LabelTexts(DecadeLines({{1000, 1009}, 270}, 0)),
                ElementsAre("1k", "", "", "", "", "", "", "", ""));
}

TEST(Grid, NoteLinesLieBetweenTheSemitones) {
    const std::vector<FreqLine> lines = NoteLines({{215, 430}, 240}, 30);
    ASSERT_EQ(lines.size(), 13U);
    EXPECT_STREQ(lines[0].note.data(), "A3");
    EXPECT_STREQ(lines[3].note.data(), "C4");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].major, i == 3);
        EXPECT_NEAR(lines[i].x, 30 + 8 + 20.0 * i, 1);
        EXPECT_NEAR(lines[i].ruleX, lines[i].x - 10, 1);
    }
}

TEST(Grid, DbLinesTakeTheFinestStepThatLeavesRoom) {
    const std::vector<DbLine> lines = DbLines({-100, 0}, 200);
    ASSERT_EQ(lines.size(), 9U);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(lines[i].db, -10.0f * static_cast<float>(i + 1));
        EXPECT_EQ(lines[i].y, 20 * (i + 1));
    }
    EXPECT_EQ(DbLines({-7.5f, 2.5f}, 200).front().db, 2);
    EXPECT_TRUE(DbLines({-100, 0}, 30).empty());
}

TEST(Grid, HasABoundedNumberOfLinesOnAnyAxis) {
    for (const AxisRange range : {AxisRange{20, 22000}, {0.5f, 1e6f}, {0, 100}, {440, 440}, {500, 100}}) {
        for (const int width : {0, 3, 40, 100000}) {
            EXPECT_LE(DecadeLines({range, width}, 0).size(), kMaxFreqLines);
            EXPECT_LE(NoteLines({range, width}, 0).size(), kMaxFreqLines);
            EXPECT_LE(DbLines(range, width).size(), kMaxDbLines);
        }
    }
    EXPECT_EQ(DecadeLines({{20, 22000}, 100000}, 0).size(), kMaxFreqLines);
}

TEST(BandEdges, AreEvenStepsOnTheirScales) {
    const auto bark = [](double f) { return 26.81 * f / (1960 + f) - 0.53; };
    const auto mel = [](double f) { return 2595 * std::log10(1 + f / 700); };
    const struct {
        ResolutionMode mode;
        double (*scale)(double);
        size_t count;
        float first;
        float last;
    } rows[] = {{ResolutionMode::BarkThirds, bark, 77, 28.06f, 19339.07f},
                {ResolutionMode::Mels, mel, 32, 51.72f, 20101.32f},
                {ResolutionMode::MelThirds, mel, 95, 31.86f, 20101.32f}};
    for (const auto& [mode, scale, count, first, last] : rows) {
        const std::span<const float> edges = BandEdges(mode);
        ASSERT_EQ(edges.size(), count);
        EXPECT_FLOAT_EQ(edges.front(), first);
        EXPECT_FLOAT_EQ(edges.back(), last);
        const double step = (scale(last) - scale(first)) / static_cast<double>(count - 1);
        for (size_t i = 1; i < count; ++i) {
            EXPECT_NEAR(scale(edges[i]) - scale(edges[i - 1]), step, step / 1000);
        }
    }
}

void ExpectWalkStaysInside(const BinWalk& walk) {
    const auto check = [&](BinRange bins) {
        ASSERT_TRUE(bins.first >= 0 && bins.first <= bins.end && bins.end <= walk.lastBin + 1);
    };
    check(walk.BinBeforeAxis());
    int next = 0;
    const int reached = walk.ForEachPoint([&](const BinWalk::Point& point) {
        check(point.bins);
        ASSERT_EQ(point.index, next++);
    });
    ASSERT_TRUE(reached == next && reached <= walk.axis.width);

    for (size_t mode = 0; mode <= kResolutions.size(); ++mode) {
        next = 0;
        walk.ForEachBand(static_cast<ResolutionMode>(mode), [&](const BinWalk::Band& band) {
            check(band.bins);
            ASSERT_TRUE(band.firstPoint == next && band.endPoint >= next && band.endPoint < walk.axis.width);
            next = band.endPoint;
        });
    }
}

TEST(BinWalk, StaysInsideItsBinsAndPointsAtEveryRateRangeAndResolution) {
    constexpr AxisRange kRanges[] = {{20, 22000},  {20, 30}, {21990, 22000}, {5000, 9000}, {0.01f, 3e6f},
                                     {3e4f, 9e4f}, {0, 100}, {100, 100},     {200, 100},   {NAN, INFINITY}};
    for (const float rate : {1.0f, 8000.0f, 44100.0f, 384000.0f}) {
        for (const AxisRange range : kRanges) {
            for (const int lastBin : {1, 2, 512, 65536}) {
                for (const int width : {0, 1, 44, 528}) {
                    SCOPED_TRACE(testing::Message() << rate << " Hz, " << range.low << " ... " << range.high
                                                    << ", " << lastBin << " bins, " << width << " points");
                    ASSERT_NO_FATAL_FAILURE(ExpectWalkStaysInside({{range, width}, lastBin, rate}));
                }
            }
        }
    }
}

}  // namespace
