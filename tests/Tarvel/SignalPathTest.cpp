#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "ReferenceModel.h"
#include "Rig.h"
#include "support/AllocationCounter.h"
#include "support/FakeClock.h"

namespace {

using enum ParamId;
using signals::Db;
using signals::MaxDifference;
using signals::Rms;

class SignalPath : public testing::Test {
protected:
    FakeClock clock;
};

bool IsFinite(const Audio& audio) {
    const auto finite = [](float sample) { return std::isfinite(sample); };
    return std::ranges::all_of(audio.left, finite) && std::ranges::all_of(audio.right, finite);
}

double Difference(const Audio& a, const Audio& b) {
    return std::max(MaxDifference(a.left, b.left), MaxDifference(a.right, b.right));
}

void SwitchEverythingOn(Rig& rig) {
    rig.Set({{IidFocusLower, 0.3f}, {ItdEnabled, 1}, {ItdFill, 1}, {Dynamics, 1}, {DynamicsSpeed, 1}});
}

/// 0 and 1 as often as everything between them.
float RandomValue(std::mt19937& random) {
    return std::clamp(std::uniform_real_distribution(-0.5f, 1.5f)(random), 0.0f, 1.0f);
}

/// The product beside the plain model, fed the same noise in blocks of random lengths.
struct Twins {
    Twins(float sampleRate, uint32_t seed) : rig(sampleRate), model(rig.effect), random(seed) {}

    void Set(std::initializer_list<Change> changes) {
        for (const auto [id, value] : changes) {
            rig.effect.Set(id, value);
            model.ParameterChanged(Id(id));
        }
    }

    testing::AssertionResult AgreeFor(int glideSteps) {
        constexpr std::array kLongest{2, 130, 700, 5000};
        for (int left = glideSteps * kGlideFrames; left > 0;) {
            const int frames = std::min<int>(left, random() % kLongest[random() % kLongest.size()]);
            Audio input = StereoNoise(frames, random());
            Audio expected = input;
            model.Process(expected.left, expected.right);

            Audio separate = Silence(frames);
            Audio& output = random() % 2 == 0 ? input : separate;
            float* inputs[] = {input.left.data(), input.right.data()};
            float* outputs[] = {output.left.data(), output.right.data()};
            rig.effect.processReplacing(inputs, outputs, frames);

            if (const double difference = Difference(output, expected); difference != 0) {
                return testing::AssertionFailure()
                       << "off by " << difference << ", " << left << " frames early";
            }
            left -= frames;
        }
        return testing::AssertionSuccess();
    }

    Rig rig;
    ReferenceModel model;
    std::mt19937 random;
};

TEST_F(SignalPath, EqualsThePlainModelThroughEveryKindOfChange) {
    Twins twins(44100, 1);
    int line = 0;
    const auto play = [&](int glideSteps, std::initializer_list<Change> changes) {
        twins.Set(changes);
        ASSERT_TRUE(twins.AgreeFor(glideSteps)) << "in scene " << line;
        ++line;
    };
    play(40, {});
    play(30, {{IidFocusLower, 0.3f}, {ItdEnabled, 1}, {ItdFill, 1}});
    play(30, {{IidResolution, 0.2f}, {Acuity, 0.1f}});  // shrinks past the scan index
    play(3, {{IidResolution, 0.9f}, {IidInvert, 1}});
    play(2, {{IidHighBound, 0.5f}});  // changes of mind during a fade
    play(30, {{IidHighBound, 1}, {ItdHighBound, 1}, {ItdLowBound, 0}, {Acuity, 0}});
    play(20, {{IidLowBound, 0.92f}});  // no band left
    play(25, {{IidLowBound, 0}, {Dynamics, 1}, {DynamicsSpeed, 1}, {DynamicsDepth, 1}, {Acuity, 1}});
    for (const float shape : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        play(95, {{DynamicsShape, shape}});
    }
    play(70, {{IidFocusUpper, 0.7f}});  // waits for the modulation to die away
    play(30, {{Dynamics, 0}, {PhaseInvert, 1}, {PhaseShift, 1}, {LinearWidth, 1}, {Balance, 0.75f}});
    play(10, {{SoloLeft, 1}, {Mono, 1}, {PhaseShift, 0.3f}});
    play(10, {{SoloRight, 1}, {Balance, 0.2f}, {AutoTrim, 1}, {AutoLevelRight, 0.9f}});
    play(110, {{SoloRight, 0}, {Balance, 1}, {Bypass, 1}, {IidEnabled, 0}, {ItdEnabled, 0}});
    play(20, {{Bypass, 0}, {Balance, 0}, {IidResolution, 1}, {Acuity, 0.5f}});  // with the stages asleep
    play(40, {{IidEnabled, 1}, {ItdEnabled, 1}});
}

TEST_F(SignalPath, EqualsThePlainModelUnderRandomSettings) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f, 384000.0f}) {
        Twins twins(rate, static_cast<uint32_t>(rate));
        for (int round = 0; round < 60; ++round) {
            for (int change = 0; change < 3; ++change) {
                const auto id = static_cast<ParamId>(twins.random() % kSettingCount);
                if (id != DynamicsTempoSync) {
                    twins.Set({{id, RandomValue(twins.random)}});
                }
            }
            ASSERT_TRUE(twins.AgreeFor(1 + twins.random() % 20)) << rate << " Hz, round " << round;
        }
    }
}

/// Left over right, in dB, for a tone in the middle.
double Lean(Rig& rig, double frequency) {
    const Audio tone = Centred(signals::Sine(16384, frequency, rig.effect.getSampleRate(), 0.25));
    const Audio out = rig.Play(tone);
    return Db(Rms(std::span(out.left).last(8192)) / Rms(std::span(out.right).last(8192)));
}

// One band cuts the focus into three equal steps, so its slices lie at 0.7 and 0.6 of the scale.
void SetOneBand(Rig& rig) {
    rig.Set({{IidResolution, 0}, {IidFocusLower, 0.5f}, {IidFocusUpper, 0.8f}});
}

TEST_F(SignalPath, ABandSendsItsUpperSliceLeftAndItsLowerSliceRightAtAnyRate) {
    Rig rig;
    SetOneBand(rig);
    for (const float rate : {44100.0f, 96000.0f}) {
        rig.effect.setSampleRate(rate);
        rig.Settle();
        EXPECT_GT(Lean(rig, ATarvel::ParamToFrequency(0.7f)), 25) << rate;
        EXPECT_LT(Lean(rig, ATarvel::ParamToFrequency(0.6f)), -25) << rate;
        EXPECT_NEAR(Lean(rig, 10000), 0, 0.1) << rate;
    }
}

TEST_F(SignalPath, ABandAddedWhileIidIsOffSoundsOnceItIsOn) {
    Rig rig;
    SetOneBand(rig);
    rig.Set({{IidEnabled, 0}});
    rig.Settle();
    rig.Set({{IidEnabled, 1}});
    rig.Settle();
    EXPECT_GT(Lean(rig, ATarvel::ParamToFrequency(0.7f)), 25);
}

/// Output over input, in dB, of centred pink noise, once the effect has settled on `changes`.
Stereo PinkNoiseGain(float rate, std::initializer_list<Change> changes) {
    Rig rig(rate);
    rig.Set(changes);
    rig.Settle();
    const Audio input = Centred(signals::PinkNoise(1 << 16));
    const Audio output = rig.Play(input);
    return {static_cast<float>(Db(Rms(output.left) / Rms(input.left))),
            static_cast<float>(Db(Rms(output.right) / Rms(input.right)))};
}

// A band too low to tune is left out: it must not add the signal once more.
TEST_F(SignalPath, BandsTooLowToTuneLeaveTheLevelAsItIsAtAnyRate) {
    struct Case {
        const char* what;
        std::initializer_list<Change> changes;
        float tolerance;  // dB
    };
    const std::array cases{
        Case{"the defaults", {}, 1.2f},
        Case{"the focus band at the bottom",
             {{IidFocusLower, 0}, {IidFocusUpper, 0}, {IidLowBound, 0}, {IidResolution, 1}},
             0.01f},
        Case{"one band, below the lowest", {{IidResolution, 0}, {IidFocusUpper, 0.1f}}, 0.01f},
    };
    for (const Case& c : cases) {
        for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
            const Stereo gain = PinkNoiseGain(rate, c.changes);
            EXPECT_NEAR(gain.left, 0, c.tolerance) << c.what << " at " << rate << " Hz";
            EXPECT_NEAR(gain.right, gain.left, c.tolerance / 2) << c.what << " at " << rate << " Hz";
        }
    }
}

// The host chooses the block length; the sound must not depend on it.
TEST_F(SignalPath, SoundsTheSameInBlocksOfAnyLength) {
    const auto rate = 44100;
    const Audio input = Centred(signals::PinkNoise(5 * rate));
    const auto render = [&](int blockLength) {
        Rig rig;
        SwitchEverythingOn(rig);
        rig.Set({{ItdWidth, 0.4f}, {DynamicsDepth, 1}, {DynamicsSpeed, 1}});
        const Audio output = rig.Play(input, blockLength);
        return Audio{{output.left.end() - rate, output.left.end()},
                     {output.right.end() - rate, output.right.end()}};
    };
    const Audio reference = render(4096);
    for (const int blockLength : {32, 509}) {
        const Audio output = render(blockLength);
        EXPECT_LT(Db(Difference(output, reference) / std::ranges::max(reference.left)), -80) << blockLength;
    }
}

TEST_F(SignalPath, NanAndInfinityCountAsSilence) {
    Rig spoilt;
    Rig clean;
    for (Rig* rig : {&spoilt, &clean}) {
        SwitchEverythingOn(*rig);
        rig->Play(StereoNoise(20000));
    }
    Audio input = StereoNoise(4000);
    input.left[10] = input.right[20] = input.left[30] = 0;
    const Audio expected = clean.Play(input);
    input.left[10] = NAN;
    input.right[20] = INFINITY;
    input.left[30] = -INFINITY;
    EXPECT_EQ(Difference(spoilt.Play(input), expected), 0);
}

TEST_F(SignalPath, StaysFiniteForAnySettingsRateAndInput) {
    std::mt19937 random(7);
    constexpr float kHuge = std::numeric_limits<float>::max();
    constexpr std::array kDamaged{NAN, INFINITY, -INFINITY, -3.0f, kHuge};
    for (const float rate : {8000.0f, 11025.0f, 22050.0f, 32000.0f, 44100.0f, 384000.0f}) {
        Rig rig(rate);
        for (int round = 0; round < 12; ++round) {
            // Through the other half, so that ranges arrive crossed, equal and damaged.
            for (int id = kSettingCount; id < kProgramParameterCount; ++id) {
                const float value = round < 2 ? static_cast<float>(round) : RandomValue(random);
                rig.effect.setParameter(id, round > 8 && random() % 4 == 0 ? kDamaged[random() % 5] : value);
            }
            rig.effect.SwitchABProgram();
            const Audio input =
                round % 3 == 0 ? Centred(signals::WhiteNoise(40000, 1, kHuge)) : StereoNoise(40000);
            ASSERT_TRUE(IsFinite(rig.Play(input, 1 + random() % 16384))) << rate << " Hz, round " << round;
        }
    }
}

TEST_F(SignalPath, ItdCutoffsAtTheEndsOfTheScaleAreStableAtEveryRate) {
    for (const float rate : {8000.0f, 32000.0f, 44000.0f, 384000.0f, 768000.0f}) {
        SplitDelay delay;
        for (const float low : {20.0f, 21.0f, 22.0f, 23.0f, 24.0f, 25.0f, 26.0f, 27.0f, 22000.0f}) {
            delay.SetBand(low, 22000, rate);
            std::array<Stereo, kSubBlockFrames> run;
            for (int i = 0; i < 1500; ++i) {
                run.fill(i % 100 < 50 ? Stereo{0.5f, 0.5f} : Stereo{});
                delay.Process(run, 1);
            }
            ASSERT_LT(std::abs(run[0].left), 2) << low << " Hz at " << rate;
        }
    }
}

/// Noise through two fresh stages, in runs of one frame and of a sub-block, and whether both give the same.
/// `each(stage, done)` comes before every sub-block; `process(stage, run)` works on a run in place.
template <class Stage, class Each, class Process>
bool SameInRunsOfOneAndMany(std::size_t frames, Each each, Process process) {
    const std::vector<float> noise = signals::WhiteNoise(static_cast<int>(frames), 7);
    std::array<std::vector<Stereo>, 2> outputs;
    for (std::size_t way = 0; way < 2; ++way) {
        Stage stage;
        const std::size_t runLength = way == 0 ? 1 : kSubBlockFrames;
        for (std::size_t done = 0; done < frames; done += runLength) {
            if (done % kSubBlockFrames == 0) {
                each(stage, done);
            }
            std::vector<Stereo> run(std::min(runLength, frames - done));
            for (std::size_t i = 0; i < run.size(); ++i) {
                run[i] = {noise[done + i], -0.5f * noise[done + i]};
            }
            process(stage, run);
            outputs[way].insert(outputs[way].end(), run.begin(), run.end());
        }
    }
    const auto same = [](Stereo a, Stereo b) { return a.left == b.left && a.right == b.right; };
    return std::ranges::equal(outputs[0], outputs[1], same);
}

// A run that would reach back past its own writes goes frame by frame; a run of one never does. The delay
// fades in, holds while the line fills, and fades to half of itself at the end.
TEST_F(SignalPath, TheItdSoundsTheSameInRunsOfAnyLengthUpToTheLongestDelay) {
    constexpr int kGlides = kMaxDelay / kGlideFrames + 4;
    for (const int delay : {0, 1, 127, 1000, kMaxDelay - 127, kMaxDelay - 126, kMaxDelay}) {
        const auto each = [delay](SplitDelay& itd, std::size_t done) {
            if (done == 0) {
                itd.SetBand(100, 10000, 48000);
            }
            if (done % kGlideFrames == 0) {
                itd.SetTargetDelay(done < (kGlides - 2) * kGlideFrames ? delay : delay / 2);
                itd.StepTowardDelay();
            }
        };
        const auto process = [](SplitDelay& itd, ::Run run) { itd.Process(run, 0.7f); };
        EXPECT_TRUE(SameInRunsOfOneAndMany<SplitDelay>(kGlides * kGlideFrames, each, process))
            << "delay " << delay;
    }
}

// Runs of one frame take the plain way through the output; longer ones four frames at a time.
TEST_F(SignalPath, TheOutputSoundsTheSameInRunsOfAnyLengthUpToTheLongestDelay) {
    for (const int delay : {0, 3, 1024, kMaxDelay - 127, kMaxDelay - 126, kMaxDelay}) {
        const auto each = [](OutputStage& output, std::size_t done) {
            output.RampTo(
                {0.5f + 0.1f * static_cast<float>(done % 7), 1.5f - 0.1f * static_cast<float>(done % 5)});
        };
        const auto process = [delay](OutputStage& output, ::Run run) {
            std::vector<Stereo> dry(run.size());
            std::ranges::transform(run, dry.begin(), [](Stereo frame) { return Stereo{frame.right, 0.3f}; });
            std::vector<float> left(run.size());
            std::vector<float> right(run.size());
            output.Write(dry, run, {.invertRight = true, .leftDelay = delay, .width = 0.8f, .bypass = 0.3f},
                         left.data(), right.data());
            for (std::size_t i = 0; i < run.size(); ++i) {
                run[i] = {left[i], right[i]};
            }
        };
        EXPECT_TRUE(SameInRunsOfOneAndMany<OutputStage>(kMaxDelay + 1000, each, process))
            << "delay " << delay;
    }
}

// The phase shift delays the left channel alone, by as many frames as it is set to.
TEST_F(SignalPath, ThePhaseShiftDelaysTheLeftByItsFrames) {
    for (const int delay : {0, 1, 2, 5}) {
        OutputStage output;
        std::vector<Stereo> wet(16);
        wet[0] = {1, 1};
        const std::vector<Stereo> dry(wet.size());
        std::vector<float> left(wet.size());
        std::vector<float> right(wet.size());
        output.Write(dry, wet, {.leftDelay = delay, .width = 0.5f}, left.data(), right.data());
        for (int i = 0; i < std::ssize(left); ++i) {
            EXPECT_EQ(left[i] != 0, i == delay) << "delay " << delay << ", frame " << i;
            EXPECT_EQ(right[i] != 0, i == 0) << "delay " << delay << ", frame " << i;
        }
    }
}

// Each stage keeps its run on the stack, in room for the longest that the audio call gives it. A longer run
// stops a build with assertions; without them it would overrun that room, so the test needs them.
#ifndef NDEBUG
TEST(SignalPathDeathTest, EachStageTakesTheLongestRunItIsGivenAndStopsAtALongerOne) {
    std::vector<Stereo> frames(kLongestRun + 1, Stereo{0.25f, -0.5f});
    std::vector<float> left(frames.size());
    std::vector<float> right(frames.size());
    BandSet bands;
    SplitDelay itd;
    OutputStage output;
    struct Case {
        std::string_view stage;
        int longest;
        const char* named;
        std::function<void(::Run)> process;
    };
    const Case cases[] = {
        {"IID bands", kLongestRun, "kLongestRun", [&](::Run run) { bands.Process(run, run, 1); }},
        {"ITD", kLongestRun, "kLongestRun", [&](::Run run) { itd.Process(run, 1); }},
        {"output", kSubBlockFrames, "kSubBlockFrames",
         [&](::Run run) { output.Write(run, run, {}, left.data(), right.data()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        c.process(::Run(frames).first(c.longest));
        EXPECT_DEATH(c.process(::Run(frames).first(c.longest + 1)), c.named);
    }
}
#endif

TEST_F(SignalPath, AnItdBoundThatJumpsMakesNoBurst) {
    const Audio input = Centred(signals::WhiteNoise(2000));
    Rig rig;
    rig.Set({{IidEnabled, 0}, {ItdEnabled, 1}, {ItdWidth, 1}, {ItdLowBound, 0}, {ItdHighBound, 1}});
    rig.Settle();
    for (const Change jump : {Change{ItdLowBound, 0.7f},
                              {ItdLowBound, 0},
                              {ItdHighBound, 0.9f},
                              {ItdHighBound, 1},
                              {ItdHighBound, 0.3f}}) {
        rig.Set({jump});
        EXPECT_LT(std::ranges::max(rig.Play(input).left), 2) << Id(jump.id) << " to " << jump.value;
    }
}

TEST_F(SignalPath, NoBandLiesAboveHalfTheRate) {
    Rig rig(8000);
    rig.Set({{IidFocusLower, 0.4f}});
    rig.Settle();
    // The upper edges lie at 1 - (2k + 1) * 0.6 / 21 of the scale, and 4 kHz at 0.757.
    EXPECT_EQ(rig.Display(Id(IidResolution)), "6");
}

TEST_F(SignalPath, SilenceNeverDecaysIntoDenormals) {
    Rig rig;
    SwitchEverythingOn(rig);
    rig.Set({{Balance, 0.63f}, {DynamicsShape, 0.5f}, {DynamicsDepth, 1}});
    rig.Play(StereoNoise(40000));
    rig.Set({{SoloRight, 1}});
    rig.Settle();
    std::feclearexcept(FE_UNDERFLOW);
    rig.Settle();
    EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW));
}

TEST_F(SignalPath, InstancesOnSeveralThreadsSoundAsTheyDoAlone) {
    const Audio input = StereoNoise(120000);
    std::array<Rig, 3> rigs;
    std::array<Audio, 3> outputs;
    const auto render = [&](int i) {
        SwitchEverythingOn(rigs[i]);
        rigs[i].Set({{DynamicsShape, 1}});
        outputs[i] = rigs[i].Play(input);
    };
    render(0);
    {
        const std::jthread one(render, 1);
        const std::jthread two(render, 2);
    }
    EXPECT_EQ(Difference(outputs[0], outputs[1]), 0);
    EXPECT_EQ(Difference(outputs[0], outputs[2]), 0);
}

TEST_F(SignalPath, TheLastChangeFromAnotherThreadIsNeverLost) {
    Rig rig;
    rig.Set({{IidFocusLower, 0.3f}});
    std::atomic<bool> done = false;
    const std::jthread editor([&] {
        for (int i = 0; i <= 2000; ++i) {
            rig.Set({{IidResolution, static_cast<float>(i % 7) / 10}, {Acuity, 0.5f}});
            rig.Display(Id(IidResolution));
        }
        done = true;
    });
    while (!done) {
        rig.Play(Silence(16));
    }
    rig.Settle();
    EXPECT_EQ(rig.Display(Id(IidResolution)), "6");
    EXPECT_EQ(rig.effect.Value(IidResolution), 5.0f / 9);
}

TEST_F(SignalPath, AutoLevelMatchesThePeaksAfterThreeSeconds) {
    Rig rig;
    rig.Set({{IidEnabled, 0}, {Balance, 0.55f}, {AutoLevelRight, 0.3f}});
    rig.Settle();
    Audio input = StereoNoise(1024);
    std::ranges::fill(input.right, 0);

    // Also when the clock stands at 0 or wraps meanwhile.
    for (const uint32_t start : {5000u, 0u, 0xFFFFFF00u}) {
        rig.Set({{AutoTrim, 0}, {AutoLevelLeft, 0.5f}});
        rig.Play(input);
        clock.SetTick(start);
        rig.effect.StartAutoLevel();
        clock.Advance(2990);
        rig.effect.StartAutoLevel();
        rig.Play(input);
        EXPECT_NE(rig.effect.GetAutoLevelStartTick(), 0u);
        EXPECT_FALSE(rig.effect.IsOn(AutoTrim));

        clock.Advance(10);
        rig.Play(input);
        EXPECT_EQ(rig.effect.GetAutoLevelStartTick(), 0u);
        EXPECT_NEAR(Rms(rig.Play(input).left), Rms(input.left), 1e-5) << start;
        EXPECT_EQ(rig.effect.Value(AutoLevelRight), 0.3f) << "a silent channel keeps its trim";
    }
}

TEST_F(SignalPath, OneUndoTakesBackAWholeAutoLevelMeasurement) {
    Rig rig;
    rig.Settle();
    rig.effect.StartAutoLevel();
    clock.Advance(3000);
    rig.Play(StereoNoise(1024));
    ASSERT_NE(rig.effect.Value(AutoLevelLeft), 0.5f);
    ASSERT_NE(rig.effect.Value(AutoLevelRight), 0.5f);

    rig.effect.Undo();
    EXPECT_FALSE(rig.effect.IsOn(AutoTrim));
    EXPECT_EQ(rig.effect.Value(AutoLevelLeft), 0.5f);
    EXPECT_EQ(rig.effect.Value(AutoLevelRight), 0.5f);
}

struct OpenSink final : DisplaySink {
    bool IsOpenForFeed() const override { return true; }
    VXUI::Lock& FeedLock() override { return lock; }
    void UpdateLevelMeters(float, float) override {}
    void AddBalanceSample(float, float) override {}

    VXUI::Lock lock;
};

TEST_F(SignalPath, AllocatesNothing) {
    OpenSink sink;
    Rig rig;
    SwitchEverythingOn(rig);
    rig.effect.SetDisplaySink(&sink);
    rig.effect.StartAutoLevel();
    Audio first = StereoNoise(50000);
    Audio second = first;

    const AllocationCounter allocations;
    rig.Play(std::move(first));
    rig.Set({{IidFocusUpper, 0.8f}, {Acuity, 0.2f}});
    clock.Advance(3000);
    rig.Play(std::move(second));
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_TRUE(rig.effect.IsOn(AutoTrim));
}

}  // namespace
