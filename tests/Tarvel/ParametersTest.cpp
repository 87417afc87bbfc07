#include <gtest/gtest.h>

#include <random>
#include <set>

#include "Helpers/base/Product.h"
#include "Helpers/effect/EffectFactory.h"
#include "Rig.h"
#include "sdk/FourCC.h"
#include "support/FakeClock.h"
#include "toolkit/Bitmap.h"

namespace {

using enum ParamId;

class Parameters : public testing::Test {
protected:
    std::vector<float> Values() const {
        std::vector<float> values(kProgramParameterCount);
        for (int id = 0; id < kProgramParameterCount; ++id) {
            values[id] = effect.getParameter(id);
        }
        return values;
    }

    FakeClock clock;
    Rig rig;
    ATarvel& effect = rig.effect;
};

TEST_F(Parameters, EverySettingAndTwinHasAKeyOfItsOwn) {
    std::set<std::string> keys;
    for (int id = -1; id <= 64; ++id) {
        keys.insert(ATarvel::GetParameterKey(id));
    }
    EXPECT_EQ(keys.size(), 65u);
    EXPECT_STREQ(ATarvel::GetParameterKey(63), "B_AutoLevelAmount1");
    EXPECT_STREQ(ATarvel::GetParameterKey(64), "OUT_OF_BOUNDS");
    EXPECT_EQ(ATarvel::GetDefaultValue(47), 0.75f);
    EXPECT_EQ(ATarvel::GetDefaultValue(64), -1);
}

TEST_F(Parameters, HaveNamesAndLabels) {
    const struct {
        int id;
        const char* name;
        const char* label;
    } cases[] = {{0, "IID Width", " "},
                 {19, "", " "},
                 {51, " B", " "},
                 {54, "Dynamics Speed B", " BPS"},
                 {9001, "Analysis", "untouched"},
                 {9100, "Profiling Info", "untouched"},
                 {9002, "", "untouched"},
                 {-1, "", "untouched"}};
    for (const auto& [id, name, label] : cases) {
        char text[32] = "untouched";
        effect.getParameterLabel(id, text);
        EXPECT_STREQ(text, label) << id;
        effect.getParameterName(id, text);
        EXPECT_STREQ(text, name) << id;
    }
}

TEST_F(Parameters, AreShownByTheirRules) {
    const struct {
        int id;
        float value;
        const char* text;
    } cases[] = {{0, 0.25f, "0.250000"}, {1, 1, "0"},           {2, 0.5f, "100/%"}, {3, 0, "Off"},
                 {3, 0.0001f, "On"},     {9, 0.5f, "663Hz"},    {42, 1, "22.0kHz"}, {22, 0, "0.006250"},
                 {24, 0.6f, "Square"},   {24, 7, "RND2"},       {29, 0, "L100"},    {30, 0.75f, "1.500000"},
                 {64, 0, "untouched"},   {9001, 1, "untouched"}};
    for (const auto& [id, value, text] : cases) {
        effect.setParameter(id, value);
        EXPECT_EQ(rig.Display(id), text) << id;
    }
    EXPECT_NEAR(ATarvel::ParamToRate(1), 0.9938, 1e-4);
}

TEST_F(Parameters, TheProductTellsItsNamesAndWhereItsOptionsStart) {
    char text[64] = "";
    EXPECT_TRUE(effect.getEffectName(text));
    EXPECT_STREQ(text, "VEXMO Tarvelline3");
    EXPECT_TRUE(effect.getProductString(text));
    EXPECT_STREQ(text, "Vexmo Audio - Tarvelline3");
    EXPECT_STREQ(product::GetProductName(), "Tarvelline3");
    EXPECT_STREQ(product::GetVersionString(), "3.1.10");
    EXPECT_EQ(product::GetFirstPersistentParamId(), 9000);
    EXPECT_EQ(product::GetFirstTransientParamId(), 9100);
    EXPECT_EQ(product::GetTitleBitmapId(), 128);
}

TEST_F(Parameters, TheEndsOfARangePushEachOtherAndGiveWayAtTheEndOfTheScale) {
    for (const auto& [low, high] : {std::pair{IidFocusLower, IidFocusUpper},
                                    {IidLowBound, IidHighBound},
                                    {ItdLowBound, ItdHighBound}}) {
        const struct {
            Change change;
            float low, high;
        } steps[] = {{{low, 0.95f}, 0.92f, 1},
                     {{high, 0.5f}, 0.42f, 0.5f},
                     {{high, 0.01f}, 0, 0.08f},
                     {{low, 0.3f}, 0.3f, 0.38f},
                     {{low, 0.1f}, 0.1f, 0.38f}};
        for (const auto& step : steps) {
            rig.Set({step.change});
            EXPECT_NEAR(effect.Value(low), step.low, 1e-6) << Id(low);
            EXPECT_NEAR(effect.Value(high), step.high, 1e-6) << Id(high);
        }
    }
    effect.setParameter(Id(IidFocusLower) + kSettingCount, 1);
    EXPECT_EQ(effect.getParameter(Id(IidFocusLower) + kSettingCount), 1) << "twins are left alone";
}

TEST_F(Parameters, OneSoloEndsTheOther) {
    rig.Set({{SoloRight, 1}, {SoloLeft, 1}});
    EXPECT_FALSE(effect.IsOn(SoloRight));
    rig.Set({{SoloRight, 0}});
    EXPECT_TRUE(effect.IsOn(SoloLeft));
    rig.Set({{SoloRight, 1}});
    EXPECT_FALSE(effect.IsOn(SoloLeft));
}

TEST_F(Parameters, SavedValuesLoadBitForBitOverAnyOthers) {
    std::mt19937 random(3);
    const auto scramble = [&] {
        for (int i = 0; i < 100; ++i) {
            const float value = std::uniform_real_distribution(-0.1f, 1.1f)(random);
            effect.setParameter(random() % kProgramParameterCount, ATarvel::ClampUnit(value));
        }
    };
    for (int round = 0; round < 300; ++round) {
        scramble();
        const std::vector<float> saved = Values();
        scramble();
        for (int id = 0; id < kProgramParameterCount; ++id) {
            effect.setParameter(id, saved[id]);
        }
        ASSERT_EQ(Values(), saved) << round;
    }
}

TEST_F(Parameters, UndoAndRedoAlsoRestoreWhatAChangePushedAside) {
    rig.Set({{SoloRight, 1}, {IidFocusUpper, 0.5f}});
    const std::vector<float> before = Values();
    effect.beginEdit(Id(SoloLeft));
    rig.Set({{SoloLeft, 1}, {IidFocusLower, 0.7f}});
    effect.endEdit(Id(SoloLeft));
    const std::vector<float> after = Values();
    effect.Undo();
    EXPECT_EQ(Values(), before);
    effect.Redo();
    EXPECT_EQ(Values(), after);
}

TEST_F(Parameters, LinkingKeepsTheOffsetsOfThatMoment) {
    rig.Set(
        {{Link, 0}, {IidWidth, 0.5f}, {ItdWidth, 0.25f}, {IidHighBound, 0.25f}, {Link, 1}, {IidWidth, 1}});
    EXPECT_EQ(effect.GetLinkOffsets().width, 0.25f);
    EXPECT_EQ(effect.GetLinkOffsets().highBound, -0.5f);
    EXPECT_EQ(effect.GetLinkOffsets().lowBound, -0.25f);
}

TEST_F(Parameters, ANewInstanceStartsFromTheStoredOptions) {
    rig.Set({{CacheTextures, 0}, {ProfilingInfo, 1}});
    const std::unique_ptr<VXEffect> next = VX_CreateEffectInstance(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getAeffect()->uniqueId, FourCC("VXT3"));
    EXPECT_FALSE(VXUI::g_bTexturesEnabled);
    EXPECT_TRUE(next->GetParamBool(Id(Analysis)));
    EXPECT_FALSE(next->GetParamBool(Id(ProfilingInfo)));
}

VstTimeInfo g_time;

intptr_t HostWithTempo(AEffect*, HostRequest request, int32_t, intptr_t, void*, float) {
    return request == HostRequest::GetTime ? reinterpret_cast<intptr_t>(&g_time) : 0;
}

/// Seconds between two moments at which square dynamics bring the second band back.
double MeasureDynamicsPeriod(float speed) {
    constexpr float kRate = 8000;
    constexpr int kWindow = 200;
    Rig rig(kRate, HostWithTempo);
    rig.Set({{IidResolution, 1.0f / 9}, {IidFocusLower, 0.2f}, {IidFocusUpper, 0.7f}, {DynamicsDepth, 1}});
    rig.Set({{DynamicsShape, 0.5f}, {DynamicsSpeed, speed}, {DynamicsTempoSync, 1}, {Dynamics, 1}});
    rig.Settle();
    const Audio out = rig.Play(Centred(signals::Sine(10 * kRate, ATarvel::ParamToFrequency(0.4f), kRate)));

    std::vector<int> returns;
    bool wasNotched = true;
    for (int at = 2 * kWindow; at < out.Frames(); at += kWindow) {
        const bool notched = signals::Rms(std::span(out.right).subspan(at, kWindow)) < 0.35;
        if (notched && !wasNotched) {
            returns.push_back(at);
        }
        wasNotched = notched;
    }
    return returns.size() < 2 ? 0 : static_cast<float>(returns[1] - returns[0]) / kRate;
}

TEST(TempoSync, CutsThePeriodDownToWholeBeats) {
    const FakeClock clock;
    constexpr float kEvery3300Ms = 0.7657f;
    const struct {
        double tempo;
        int32_t flags;
        float speed;
        double seconds;
    } cases[] = {{100, VstTimeInfo::kTempoValid, 1, 0.6},
                 {30, VstTimeInfo::kTempoValid, 1, 2},  // never less than one beat
                 {45, 0, kEvery3300Ms, 3},              // 120 beats a minute without a tempo
                 {0, VstTimeInfo::kTempoValid, kEvery3300Ms, 3.3}};
    for (const auto& [tempo, flags, speed, seconds] : cases) {
        g_time = {.sampleRate = 8000, .tempo = tempo, .flags = flags};
        EXPECT_NEAR(MeasureDynamicsPeriod(speed), seconds, 0.07) << tempo;
    }
}

}  // namespace
