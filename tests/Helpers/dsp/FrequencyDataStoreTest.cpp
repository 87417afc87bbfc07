#include <gmock/gmock.h>

#include <cmath>
#include <thread>

#include "Helpers/dsp/FrequencyDataStore.h"
#include "support/AllocationCounter.h"

using testing::Each;
using testing::ElementsAre;
using ReadScope = CFrequencyDataStore::ReadScope;

namespace {

/// A store of two bins.
class SpectrumStore : public testing::Test {
protected:
    void Store(float first, float second) {
        const std::array<Complex<float>, 2> bins = {{{first, 0}, {0, second}}};
        store.StoreValuesForGraph(bins.data(), 2);
    }

    /// As a display does it.
    static std::vector<double> Show(CFrequencyDataStore& source) {
        const ReadScope read(&source);
        source.SkipNextMerge();
        return {source.GetMagnitudes().begin(), source.GetMagnitudes().end()};
    }

    CFrequencyDataStore store{2};
};

TEST_F(SpectrumStore, KeepsThePeaksSinceTheyWereLastShown) {
    Store(3, 1);
    Store(1, 2);
    Store(1, 1);
    EXPECT_THAT(Show(store), ElementsAre(9, 4));
    EXPECT_THAT(Show(store), ElementsAre(9, 4));
    Store(2, 0);
    Store(0, 1);
    EXPECT_THAT(Show(store), ElementsAre(4, 1));
    EXPECT_EQ(store.GetSwapCount(), 5);
}

TEST_F(SpectrumStore, OfTheFramesDuringAReadTheLastWaitsForTheNextRead) {
    Store(5, 5);
    {
        const ReadScope read(&store);
        Store(4, 4);
        Store(1, 2);
        const ReadScope nested(&store);
        EXPECT_THAT(store.GetMagnitudes(), Each(25));
        EXPECT_EQ(store.GetSwapCount(), 1);
    }
    EXPECT_THAT(Show(store), ElementsAre(1, 4));
    EXPECT_THAT(Show(store), ElementsAre(1, 4));
    EXPECT_EQ(store.GetSwapCount(), 2);
}

TEST_F(SpectrumStore, OnHoldEachFrameReplacesTheLast) {
    store.m_bHold = true;
    Store(3, 3);
    Store(1, 2);
    EXPECT_THAT(Show(store), ElementsAre(1, 4));
}

TEST_F(SpectrumStore, KeepsComplexBinsOnRequestAndClearsEverything) {
    EXPECT_TRUE(store.GetComplexValues().empty());
    store.KeepComplexValues();
    for (int round = 0; round < 2; ++round) {
        Store(2, -3);
        {
            const ReadScope read(&store);
            EXPECT_EQ(store.GetComplexValues()[1].im, -3);
            Store(7, 7);
            store.Clear();
            EXPECT_THAT(store.GetMagnitudes(), Each(0));
        }
        EXPECT_THAT(Show(store), Each(0));
        EXPECT_EQ(store.GetComplexValues()[1].im, 0);
    }
}

TEST_F(SpectrumStore, ACopyHasBothBuffersAndTheSettings) {
    Store(3, 1);
    Show(store);
    Store(1, 2);
    store.m_fDisplayGain = 2;
    store.m_weightingType = WeightingType::C;

    CFrequencyDataStore copy(2);
    copy.CopyFrom(nullptr);
    copy.CopyFrom(&store);
    Store(8, 8);
    EXPECT_THAT(copy.GetMagnitudes(), ElementsAre(1, 4));
    EXPECT_EQ(copy.m_fDisplayGain, 2);
    EXPECT_EQ(copy.m_weightingType, WeightingType::C);
    copy.SwapBuffers();
    EXPECT_THAT(copy.GetMagnitudes(), ElementsAre(9, 4));
    copy.Clear();
    EXPECT_THAT(copy.GetMagnitudes(), Each(0));
}

TEST_F(SpectrumStore, GainFollowsSizeAndWindow) {
    CFrequencyDataStore analyser(1024);
    EXPECT_NEAR(analyser.GetNormalisationGain(), 1.9250, 1e-4);
    analyser.SetUsingWindowFn(EWindowType::Blackman);
    EXPECT_FLOAT_EQ(analyser.GetNormalisationGain(), 4.289406f);
    store.SetUsingWindowFn(EWindowType::Hann);
    EXPECT_FLOAT_EQ(store.GetNormalisationGain(), 0.84693f);
}

TEST_F(SpectrumStore, WeightsFramesWithoutAllocating) {
    constexpr int kSize = 64;
    const struct {
        WeightingType type;
        double at1kHz;
        double at4kHz;
    } cases[] = {
        {WeightingType::None, 1, 1},
        {WeightingType::A, 0.101765, 0.422678},
        {WeightingType::B, 0.390290, 0.691975},
        {WeightingType::C, 0.769375, 0.853604},
        {WeightingType::D, 0.467404, 0.947033},
        {WeightingType::Tilt1Db, 1, std::pow(10, 0.2)},
        {WeightingType::Tilt6Db, 1, std::pow(10, 1.2)},
    };
    const std::vector<Complex<double>> flat(kSize / 2 + 1, {0, 1});
    CFrequencyDataStore weighted(kSize);
    weighted.m_fWeightingSpan = 250 * kSize;
    weighted.m_bWeightingEnabled = true;
    for (const auto& [type, at1kHz, at4kHz] : cases) {
        weighted.m_weightingType = type;
        const AllocationCounter allocations;
        weighted.StoreValuesForGraph(flat.data(), kSize);
        EXPECT_EQ(allocations.Count(), 0);

        const std::vector<double> curve = Show(weighted);
        EXPECT_EQ(curve[0], curve[1]);
        EXPECT_NEAR(curve[4], at1kHz, 1e-5);
        EXPECT_NEAR(curve[16], at4kHz, 1e-5);
        std::vector<double> ones(curve.size(), 1);
        weighted.ApplyEqualLoudnessFn(ones.data());
        EXPECT_EQ(ones, curve);
    }
    weighted.m_bWeightingEnabled = false;
    weighted.StoreValuesForGraph(flat.data(), kSize);
    EXPECT_THAT(Show(weighted), Each(1));
}

TEST_F(SpectrumStore, AReaderSeesOnlyWholeFramesWhileTheWriterRuns) {
    constexpr int kSize = 256;
    CFrequencyDataStore shared(kSize);
    CFrequencyDataStore copy(kSize);
    const std::jthread writer([&](const std::stop_token& stop) {
        std::vector<Complex<float>> frame(kSize / 2 + 1);
        for (unsigned count = 0; !stop.stop_requested(); ++count) {
            std::ranges::fill(frame, Complex<float>{static_cast<float>(count * 37 % 101), 0});
            shared.m_bHold = count % 7 == 0;
            shared.StoreValuesForGraph(frame.data(), kSize);
        }
    });

    const auto allAre = [](std::span<const double> power, double value) {
        return std::ranges::count(power, value) == std::ssize(power);
    };
    for (int round = 0, framesSeen = 0; round < 20000 || framesSeen < 10; ++round) {
        const ReadScope read(&shared);
        const double first = shared.GetMagnitudes()[0];
        framesSeen += first > 0 ? 1 : 0;
        if (round % 3 == 0) {
            shared.SkipNextMerge();
        }
        if (round % 5 == 0) {
            copy.CopyFrom(&shared);
            copy.SwapBuffers();
            ASSERT_TRUE(allAre(copy.GetMagnitudes(), copy.GetMagnitudes()[0]));
        }
        ASSERT_TRUE(allAre(shared.GetMagnitudes(), first));
        if (round % 11 == 0) {
            shared.Clear();
            ASSERT_TRUE(allAre(shared.GetMagnitudes(), 0));
        }
    }
}

}  // namespace
