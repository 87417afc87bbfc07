#include <gtest/gtest.h>

#include "Helpers/dsp/FrequencyDataStore.h"
#include "Rig.h"
#include "support/FakeClock.h"

namespace {

using enum ParamId;

struct RecordingSink final : DisplaySink {
    bool IsOpenForFeed() const override { return open; }
    VXUI::Lock& FeedLock() override { return lock; }
    void UpdateLevelMeters(float input, float output) override { levels.emplace_back(input, output); }
    void AddBalanceSample(float left, float right) override { balances.push_back({left, right}); }

    bool open = false;
    VXUI::Lock lock;
    std::vector<std::pair<float, float>> levels;
    std::vector<Stereo> balances;
};

class Displays : public testing::Test {
protected:
    Displays() {
        rig.Set({{IidEnabled, 0}});
        rig.effect.SetDisplaySink(&sink);
        rig.Settle();
        sink.open = true;
    }

    void PlayClick(Stereo click, int frames) {
        Audio audio = Silence(frames);
        audio.left[0] = click.left;
        audio.right[0] = click.right;
        rig.Play(audio, frames);
    }

    std::vector<double> Spectrum(int channel) {
        CFrequencyDataStore* store = rig.effect.GetSpectrumStore(channel);
        const CFrequencyDataStore::ReadScope read(store);
        return {store->GetMagnitudes().begin(), store->GetMagnitudes().end()};
    }

    FakeClock clock;
    RecordingSink sink;
    Rig rig;
};

TEST_F(Displays, MetersShowSixtyDecibelsOfInputAndOutput) {
    rig.Set({{AutoTrim, 1}, {AutoLevelRight, 0.05f}});
    rig.Play(Silence(256));
    for (const auto& [peak, input, output] :
         {std::array{1.0f, 1.0f, 2.0f / 3}, {-0.1f, 2.0f / 3, 1.0f / 3}, {0.001f, 0, 0}, {40, 1, 1}}) {
        PlayClick({0, peak}, 256);
        EXPECT_NEAR(sink.levels.back().first, input, 1e-5) << peak;
        EXPECT_NEAR(sink.levels.back().second, output, 1e-5) << peak;
    }
}

TEST_F(Displays, AnEmptyCallRepeatsThePeaksOfTheUnfinishedSubBlock) {
    PlayClick({1, 0}, 100);
    rig.effect.processReplacing(nullptr, nullptr, 0);
    ASSERT_EQ(sink.levels.size(), 2u);
    EXPECT_EQ(sink.levels.back(), std::pair(1.0f, 1.0f));
}

TEST_F(Displays, BalanceGetsThePeaksOfEvery1024FramesAndOfTheTimeItWasClosed) {
    sink.open = false;
    PlayClick({0.75f, 0}, 2048);
    EXPECT_TRUE(sink.levels.empty());
    EXPECT_EQ(std::ranges::max(Spectrum(0)), 0);

    sink.open = true;
    for (const Stereo click : {Stereo{0, -0.5f}, {0.25f, 0}, {0.125f, 0}, {0, 0.25f}, {1, 1}}) {
        PlayClick(click, 512);
    }
    ASSERT_EQ(sink.balances.size(), 2u);
    EXPECT_FLOAT_EQ(sink.balances[0].left, 0.75f);
    EXPECT_FLOAT_EQ(sink.balances[0].right, 0.5f);
    EXPECT_FLOAT_EQ(sink.balances[1].left, 0.125f);
    EXPECT_FLOAT_EQ(sink.balances[1].right, 0.25f);
}

TEST_F(Displays, EachStoreGetsTheSpectrumOfItsOutputChannel) {
    rig.Play({signals::Sine(3000, 40, 1024, 0.5), signals::Sine(3000, 100, 1024, 0.25)}, 3000);
    // A sine of amplitude a puts 512 a into its bin.
    EXPECT_NEAR(Spectrum(0)[40], 256 * 256, 1);
    EXPECT_NEAR(Spectrum(0)[100], 0, 1e-3);
    EXPECT_NEAR(Spectrum(1)[100], 128 * 128, 1);
    EXPECT_EQ(rig.effect.GetSpectrumStore(0)->GetSwapCount(), 2);
}

}  // namespace
