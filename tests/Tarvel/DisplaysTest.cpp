#include <gtest/gtest.h>

#include "FrontView.h"

namespace {

using enum ParamId;

/// With the widening off, so that the displays see what is played.
class LiveDisplays : public testing::Test {
protected:
    LiveDisplays() {
        ui.rig.Set({{IidEnabled, 0}});
        ui.rig.Settle();
        quiet = ui.Draw();
    }

    void Play(const std::vector<float>& sound, float leftGain, float rightGain) {
        Audio audio = Centred(sound);
        for (size_t i = 0; i < sound.size(); ++i) {
            audio.left[i] *= leftGain;
            audio.right[i] *= rightGain;
        }
        ui.rig.Play(audio);
    }

    Picture DrawFrames(int frames, uint32_t intervalMs = 10) {
        for (int frame = 0; frame < frames; ++frame) {
            ui.clock.Advance(intervalMs);
            ui.editor.drawOGL();
        }
        return ui.Draw();
    }

    /// The blue that has been added to the fan, and its centre of gravity.
    struct Glow {
        double amount = 0;
        double degrees = 0;
        double radius = 0;
    };

    Glow GlowOf(const Picture& picture) const {
        Glow sum;
        for (int y = 0; y < 349; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (const double radius = std::hypot(x - 319.5, y - 348.5); radius < 305) {
                    const int blue = picture.At(x, y).blue - quiet.At(x, y).blue;
                    sum.amount += blue;
                    sum.degrees += blue * std::atan2(x - 319.5, 348.5 - y) * 180 / std::numbers::pi;
                    sum.radius += blue * radius;
                }
            }
        }
        return sum.amount > 0 ? Glow{sum.amount, sum.degrees / sum.amount, sum.radius / sum.amount} : sum;
    }

    const std::vector<float> noise = signals::WhiteNoise(4096);
    FrontView ui;
    Picture quiet{0, 0};
};

TEST_F(LiveDisplays, ASoundGlowsAtTheAngleOfItsBalance) {
    // A balance b lies at (435 b - 64) / 320 of 60 degrees.
    for (const auto& [left, right, degrees] : {std::array{1.0f, 0.0f, -60.0f},
                                               {0, 1, 60},
                                               {0.75, 0.25, -28.8},
                                               {0.35, 0.65, 12.5},
                                               {0.55, 0.45, 0}}) {
        Play(noise, left, right);
        const Glow glow = GlowOf(DrawFrames(10));
        EXPECT_GT(glow.amount, 10000) << degrees;
        EXPECT_NEAR(glow.degrees, degrees, 1);
    }
}

TEST_F(LiveDisplays, AToneGlowsAtTheRadiusOfItsFrequency) {
    for (const int bin : {23, 230}) {
        const double hertz = bin * 44100.0 / 1024;
        Play(signals::Sine(4096, hertz, 44100, 0.5), 1, 0);
        EXPECT_NEAR(GlowOf(DrawFrames(10)).radius, 120 + 176 * std::log(hertz / 20) / std::log(1100), 6)
            << hertz;
    }
}

TEST_F(LiveDisplays, CentredOrVeryQuietSoundLeavesTheFanDark) {
    Play(noise, 1, 1);
    EXPECT_EQ(GlowOf(DrawFrames(10)).amount, 0);
    Play(noise, 1e-6f, 0);
    EXPECT_EQ(GlowOf(DrawFrames(10)).amount, 0);
}

TEST_F(LiveDisplays, ATrailIsTenFramesAtLeastTenMillisecondsApart) {
    ui.clock.SetTick(UINT32_MAX - 150);                                      // the ticks wrap on the way
    Play(signals::Sine(4096, 23 * 44100.0 / 1024, 44100, 0.5), 0.1f, 0.3f);  // few spots, so none burns out
    const double full = GlowOf(DrawFrames(10)).amount;
    Play(noise, 0, 0);
    EXPECT_NEAR(GlowOf(DrawFrames(10, 5)).amount / full, 0.5, 0.05);
    EXPECT_EQ(GlowOf(DrawFrames(5)).amount, 0);
}

TEST_F(LiveDisplays, TheBalanceCursorCreepsAfterItsTrail) {
    const auto feed = [&](int samples, float left, float right) {
        for (int i = 0; i < samples; ++i) {
            ui.editor.AddBalanceSample(left, right);
        }
        return ui.Draw().Crop({0, 409, 640, 410});
    };
    const auto isCursor = [](CColor pixel) {
        return pixel.red > 120 && pixel.red < 135 && pixel.red == pixel.blue;
    };

    // Neither silence nor an overflow leans either way.
    feed(100, 0, 0.00009f);
    EXPECT_TRUE(isCursor(feed(1, 0, INFINITY).At(319, 0)));
    EXPECT_EQ(ui.FrameOf(Bitmap::BalancePosition), 100);

    // One leap to the right is one band, which dims with age until the ring has forgotten it.
    const int dark = quiet.At(500, 409).blue;
    EXPECT_NEAR(feed(1, 0, 1).At(500, 0).blue - dark, 0.15 * 255, 1);
    EXPECT_NEAR(feed(30, 0, 1).At(500, 0).blue - dark, 0.075 * 255, 1);
    EXPECT_EQ(feed(29, 0, 1).At(500, 0).blue, dark);

    // After 100 samples it has come 1 - 0.99^100 = 63 % of the way.
    EXPECT_TRUE(isCursor(feed(40, 0, 1).At(319 + 174, 0)));
    EXPECT_EQ(ui.FrameOf(Bitmap::BalancePosition), 163);
    EXPECT_TRUE(isCursor(feed(2000, 0.75f, 0.25f).At(319 - 138, 0)));
}

}  // namespace
