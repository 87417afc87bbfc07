#include <gtest/gtest.h>

#include <iomanip>
#include <set>
#include <sstream>

#include "Rig.h"
#include "Tarvel/Presets.h"
#include "support/FakeClock.h"

namespace {

using enum ParamId;
using signals::Db;
using signals::Rms;

constexpr int kFrames = 1 << 17;

/// These seven have always been what they are, and some are meant to be loud.
bool IsClassic(const Preset& preset) {
    static const std::set<std::string> kNames{"Tickle my beats", "Watch out!", "Shifty",     "Analyser",
                                              "Swung left",      "Oi oi!",     "Synth Pad 3"};
    return kNames.contains(preset.name);
}

Audio PinkMono() {
    return Centred(signals::PinkNoise(kFrames));
}

Audio PinkStereo() {
    return {signals::PinkNoise(kFrames, 1), signals::PinkNoise(kFrames, 2)};
}

Audio Mix(Audio a, const Audio& b, float gainOfB) {
    for (int i = 0; i < a.Frames(); ++i) {
        a.left[i] += gainOfB * b.left[i];
        a.right[i] += gainOfB * b.right[i];
    }
    return a;
}

double Level(const Audio& audio) {
    return std::hypot(Rms(audio.left), Rms(audio.right));
}

/// Keeps a figure in the test report, rounded to a tenth.
void Record(const std::string& preset, const std::string& what, double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value;
    testing::Test::RecordProperty(preset + ", " + what, text.str());
}

class Presets : public testing::Test {
protected:
    static Audio Render(int program, const Audio& input, float rate = 44100) {
        Rig rig(rate);
        if (program == 0) {
            program = static_cast<int>(FactoryPresets().size());  // the rig has edited it; this is its copy
        }
        rig.effect.setProgram(program);
        rig.Settle();
        return rig.Play(input);
    }

    FakeClock clock;
    const std::span<const Preset> presets = FactoryPresets();
    const int count = static_cast<int>(presets.size());
};

TEST_F(Presets, FillFortyProgramsAndTheFirstFillsTheRest) {
    ATarvel effect(nullptr);
    const auto name = [&](int program) {
        char text[32];
        effect.getProgramNameIndexed(0, program, text);
        return std::string(text);
    };
    EXPECT_EQ(name(0), "Tickle my beats");
    EXPECT_EQ(name(12), "Analyser");
    EXPECT_EQ(name(39), "Synth Pad 3");
    EXPECT_EQ(name(40), "User01");
    EXPECT_EQ(name(59), "User20");

    effect.setProgram(59);
    EXPECT_EQ(effect.Value(IidWidth), 0.53244f);
    EXPECT_EQ(effect.Value(DynamicsDepth), 0.5f);
    EXPECT_EQ(effect.getParameter(Id(IidWidth) + kSettingCount), 1);
}

TEST_F(Presets, ListFiveSettingsOrMoreAndKeepTheirRangesApart) {
    ATarvel effect(nullptr);
    for (int program = 0; program < count; ++program) {
        SCOPED_TRACE(presets[program].name);
        effect.setProgram(program);
        EXPECT_NE(presets[program].values[4].id, kNoParam);
        for (const auto [id, value] : presets[program].values) {
            EXPECT_EQ(effect.getParameter(id), value);
        }
        EXPECT_GE(effect.Value(IidFocusUpper) - effect.Value(IidFocusLower), kMinRangeSpacing);
        EXPECT_GE(effect.Value(IidHighBound) - effect.Value(IidLowBound), kMinRangeSpacing);
        EXPECT_GE(effect.Value(ItdHighBound) - effect.Value(ItdLowBound), kMinRangeSpacing);
    }
}

TEST_F(Presets, KeepTheLevelOfPinkNoiseWithinThreeDecibels) {
    for (const Audio& input : {PinkMono(), PinkStereo()}) {
        for (const float rate : {44100.0f, 48000.0f}) {
            for (int program = 0; program < count; ++program) {
                const double gain = Db(Level(Render(program, input, rate)) / Level(input));
                Record(presets[program].name,
                       std::string(input.left == input.right ? "mono" : "stereo") + " level at " +
                           std::to_string(static_cast<int>(rate)) + " Hz (dB)",
                       gain);
                if (!IsClassic(presets[program])) {
                    EXPECT_NEAR(gain, 0, 3) << presets[program].name << " at " << rate;
                }
            }
        }
    }
}

// What is left when one is taken from the other is no more than 18 dB below the signal.
TEST_F(Presets, DifferAudiblyFromEachOther) {
    const Audio input = Mix(PinkStereo(), Centred(signals::PinkNoise(kFrames, 3)), 1);
    std::vector<Audio> outputs;
    for (int program = 0; program < count; ++program) {
        outputs.push_back(Render(program, input));
        double closest = INFINITY;
        for (int other = 0; other < program; ++other) {
            const double difference = Db(Level(Mix(outputs[program], outputs[other], -1)) / Level(input));
            closest = std::min(closest, difference);
            EXPECT_GT(difference, -18) << presets[program].name << " and " << presets[other].name;
        }
        if (program > 0) {
            Record(presets[program].name, "difference from the closest earlier preset (dB)", closest);
        }
    }
}

TEST_F(Presets, ThoseForMonoSourcesMakeThemWideAndLeaveTheMiddleStanding) {
    const Audio input = PinkMono();
    int found = 0;
    for (int program = 0; program < count; ++program) {
        const Audio out = Render(program, input);
        const Audio swapped{out.right, out.left};
        const double mid = Level(Mix(out, swapped, 1)) / 2;
        const double side = Level(Mix(out, swapped, -1)) / 2;
        Record(presets[program].name, "side over middle on mono (dB)", Db(side / mid));
        if (std::string_view(presets[program].name).starts_with("Mo to St")) {
            EXPECT_GT(Db(side / mid), -9) << presets[program].name;
            EXPECT_GT(Db(mid / Level(input)), -4) << presets[program].name;
            ++found;
        }
    }
    EXPECT_EQ(found, 5);
}

}  // namespace
