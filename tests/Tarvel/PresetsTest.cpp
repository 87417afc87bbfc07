#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "Rig.h"
#include "Tarvel/Presets.h"
#include "support/FakeClock.h"

namespace {

using enum ParamId;
using signals::Db;
using signals::Rms;

constexpr int kFrames = 1 << 17;

// What the product promises, written out here rather than read from its own tables, so that a wrong value
// there shows.
// clang-format off

/// The 32 settings' defaults, by id; the B half has the same.
constexpr std::array<float, kSettingCount> kDefaults{
    1,    1,   0.5, 0, 0, 0,   0,   0,     //  0 to  7
    1,    0,   1,   0, 1, 0,   0,   0.75,  //  8 to 15
    0.25, 0.8, 0.8, 1, 0, 1,   0.5, 0.5,   // 16 to 23
    0,    0,   0,   0, 0, 0.5, 0.5, 0.5,   // 24 to 31
};

constexpr std::array<std::string_view, 40> kNames{
    "Tickle my beats", "Percussion pusher", "EP Noodler", "EP filler", "Padster",
    "Watch out!", "Holllowed out", "Filler", "Vox Space", "Reign it all in",
    "Squarepusha", "Shifty", "Analyser", "Stereo in stereoer out", "Swung left",
    "Exciter", "Gentle", "Oi oi!", "Get out of my bass", "Bye bye",
    "Ac Guit 1", "Ac Guit 2", "Drum 1", "Drum 2", "El Guit 1",
    "El Guit 2", "Mastering 1", "Mastering 2", "Mix 1", "Mix 2",
    "Mo to St Ac Guit 1", "Mo to St Ac Guit 2", "Mo to St El Guit 1", "Mo to St El Guit 2", "Mo to St El Guit 3",
    "Piano 1", "Piano 2", "Synth Pad 1", "Synth Pad 2", "Synth Pad 3",
};

struct Setting {
    int id;
    float value;
};

using Settings = std::vector<Setting>;

const Settings kTickleMyBeats{
    {0, 0.53244}, {2, 0.615}, {11, 0.33383}, {12, 0.86733}, {14, 1}, {15, 1}, {16, 0.41012}, {17, 0.32635},
    {18, 0.56}, {21, 0}};

/// The seven that have always been what they are, by program; some are meant to be loud.
const std::vector<std::pair<int, Settings>> kClassics{
    {0, kTickleMyBeats},
    {5, {{0, 0.61821}, {2, 1}, {3, 1}, {13, 1}, {14, 1}, {17, 0.41821}}},
    {11, {{2, 0.97}, {5, 1}, {18, 0.5}, {22, 1}, {23, 0.755}, {24, 0.86}}},
    {12, {{0, 0}, {8, 0}, {17, 0}, {18, 0.58}, {21, 0}}},
    {14, {{0, 0.82974}, {14, 1}, {15, 0.89042}, {17, 1}, {18, 0.505}, {21, 0}, {26, 1}, {29, 0.44444}}},
    {17, {{1, 0.66667}, {2, 0.67}, {3, 1}, {5, 1}, {22, 0.845}, {23, 0.9}, {25, 1}, {26, 1}, {29, 0.51795}}},
    {39, {{0, 0.86763}, {1, 0.44444}, {2, 0.56605}, {9, 0.30843}, {10, 0.82981}, {11, 0.2671}, {12, 0.92209},
          {14, 1}, {15, 0.83657}, {16, 0.18912}, {17, 0.85519}, {18, 0.815}, {30, 0.48295}, {31, 0.49151}}},
};
// clang-format on

bool IsClassic(int program) {
    return std::ranges::any_of(kClassics, [&](const auto& classic) { return classic.first == program; });
}

std::string ProgramName(const ATarvel& effect, int program) {
    char text[32];
    effect.getProgramNameIndexed(0, program, text);
    return text;
}

/// Both halves of the current program: the defaults, with these settings in the A half.
void ExpectProgram(const ATarvel& effect, const Settings& settings) {
    std::array<float, kProgramParameterCount> expected{};
    std::ranges::copy(kDefaults, expected.begin());
    std::ranges::copy(kDefaults, expected.begin() + kSettingCount);
    for (const auto [id, value] : settings) {
        ASSERT_TRUE(id >= 0 && id < kSettingCount) << "id " << id;
        expected[id] = value;
    }
    for (int id = 0; id < kProgramParameterCount; ++id) {
        EXPECT_EQ(effect.getParameter(id), expected[id]) << "id " << id;
    }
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
    constexpr int kPresetCount = kNames.size();
    for (int program = 0; program < kPresetCount + 20; ++program) {
        char user[8];
        std::snprintf(user, sizeof user, "User%02d", program - kPresetCount + 1);
        EXPECT_EQ(ProgramName(effect, program), program < kPresetCount ? kNames[program] : user);
    }

    effect.setProgram(40);
    ExpectProgram(effect, kTickleMyBeats);

    effect.setProgram(59);
    EXPECT_EQ(effect.Value(IidWidth), 0.53244f);
    EXPECT_EQ(effect.Value(DynamicsDepth), 0.5f);
    EXPECT_EQ(effect.getParameter(Id(IidWidth) + kSettingCount), 1);
}

TEST_F(Presets, TheClassicsHoldTheirValuesOverTheDefaults) {
    ATarvel effect(nullptr);
    for (const auto& [program, settings] : kClassics) {
        SCOPED_TRACE(ProgramName(effect, program));
        effect.setProgram(program);
        ExpectProgram(effect, settings);
    }
}

TEST_F(Presets, ListFiveSettingsOrMoreAndKeepTheirRangesApart) {
    ATarvel effect(nullptr);
    for (int program = 0; program < count; ++program) {
        SCOPED_TRACE(presets[program].name);
        effect.setProgram(program);
        EXPECT_NE(presets[program].values[4].id, kNoParam);
        Settings listed;
        for (const auto [id, value] : presets[program].values) {
            if (id != kNoParam) {
                listed.push_back({id, value});
            }
        }
        // Nothing moved on loading, nothing else changed, the B half untouched.
        ExpectProgram(effect, listed);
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
                if (!IsClassic(program)) {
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
