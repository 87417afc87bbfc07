#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "Helpers/dsp/CascadedMipMapBuffer.h"
#include "Helpers/dsp/RunningStatistics.h"
#include "support/Signals.h"

using testing::FieldsAre;

namespace {

std::pair<float, float> MinMax(const CRunningCalc& window) {
    std::pair range(-99.0f, 99.0f);
    window.GetMinMax(&range.first, &range.second);
    return range;
}

TEST(RunningAverage, CoversTheLatestValuesSinceAReset) {
    CRunningAverage average(3);
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(MinMax(average), FieldsAre(0, 0));
        for (const auto& [value, mean, highest] :
             {std::array{-1.0f, -1.0f, -1.0f}, {-2, -1.5f, -1}, {-3, -2, -1}, {-4, -3, -2}}) {
            average.AddValue(value);
            EXPECT_FLOAT_EQ(average.GetValue(), mean);
            EXPECT_THAT(MinMax(average), FieldsAre(value, highest));
        }
        average.Reset();
    }
}

TEST(RunningSD, MeasuresAroundTheMeansItIsGiven) {
    CRunningSD deviation(2);
    EXPECT_EQ(deviation.GetValue(), 0);
    deviation.AddValue(1, 0);
    deviation.AddValue(3, 0);
    EXPECT_FLOAT_EQ(deviation.GetValue(), std::sqrt(5.0f));
    deviation.AddValue(6, 10);
    EXPECT_FLOAT_EQ(deviation.GetValue(), std::sqrt(12.5f));
}

TEST(RunningSD, StaysANumberWhenASpikeHasSwallowedSmallValues) {
    CRunningSD deviation(2);
    for (const float value : {1e6f, 1.0f, 0.0f, 0.0f}) {
        deviation.AddValue(value, 0);
        EXPECT_GE(deviation.GetValue(), 0);
    }
    deviation.AddValue(2, 0);
    EXPECT_FLOAT_EQ(deviation.GetValue(), std::sqrt(2.0f));
}

TEST(MipMapBuffer, EveryLevelGivesTheMeanOfTheSpan) {
    const std::vector<float> values = signals::WhiteNoise(200);
    CCascadedMipMapBuffer buffer;
    buffer.Create(4, 6, 0);
    for (const float value : values) {
        buffer.AddValue(value);
    }
    for (int level = 0; level < 4; ++level) {
        const int from = 5 << level;
        const int to = 1 << level;
        const double sum = std::accumulate(values.end() - from, values.end() - to, 0.0);
        EXPECT_NEAR(buffer.GetAverage(from, to, level), sum / (from - to), 1e-6);
        EXPECT_EQ(buffer.GetAverage(from, from, level), 0);
    }
    EXPECT_EQ(buffer.GetValuesAdded(), 200);
}

TEST(MipMapBuffer, ASpanThatNoLevelCoversReadsTheCoarsest) {
    CCascadedMipMapBuffer buffer;
    buffer.Create(2, 4, 1);
    buffer.AddValue(9);
    buffer.AddValue(9);
    EXPECT_THAT(buffer.GetLevelForSpan(3), FieldsAre(0, 1));
    EXPECT_THAT(buffer.GetLevelForSpan(4), FieldsAre(1, 2));
    EXPECT_THAT(buffer.GetLevelForSpan(1000), FieldsAre(2, 4));
    EXPECT_EQ(buffer.GetAverage(1000, 0, 2), 3);
    buffer.Fill(7);
    EXPECT_EQ(buffer.GetAverage(1000, 0, 2), 7);

    buffer.Free();
    buffer.AddValue(1);
    EXPECT_THAT(buffer.GetLevelForSpan(1000), FieldsAre(0, 1));
    EXPECT_EQ(buffer.GetAverage(4, 0, 0), 0);
}

}  // namespace
