#include "ProbeEffect.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;
using enum ProbeEffect::Param;
using Programs = EffectTest;

const std::vector<float> kDefaults{0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
const std::vector<float> kBass{0, 0.25f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
const std::vector<float> kTreble{0.75f, 1, 0, 1, 0.5f, 0, 0, 1, 0, 0, 0, 0};

TEST_F(Programs, PresetsComeFirstAndUserProgramsFillTheRest) {
    EXPECT_EQ(effect.Values(), kBass);
    EXPECT_EQ(effect.Name(1), "Treble");
    EXPECT_EQ(effect.Name(2), "User01");
    EXPECT_EQ(effect.Name(59), "User58");
    effect.setProgram(2);
    EXPECT_EQ(effect.Values(), kDefaults);

    ProbeEffect copying(nullptr, true);
    copying.setProgram(59);
    EXPECT_EQ(copying.Values(), kBass);
}

TEST_F(Programs, TheProductSeesOnlyTheWholeOfAnIncomingProgram) {
    effect.onChanged = [&](int id) { EXPECT_EQ(effect.Values(), kTreble) << id; };
    effect.setProgram(1);

    for (int id = 0; id < 2 * kHalf; ++id) {
        EXPECT_THAT(host.automation, Contains(Pair(id, kTreble[id])));
    }
    EXPECT_THAT(observer.log,
                testing::IsSupersetOf({"set 0 0>0.75", "set 9000 0.5>0.5", "set 9100 0.25>0.25", "name"}));
}

TEST_F(Programs, AProgramKeepsItsEditsButNotItsHistory) {
    effect.setParameter(kTone, 0.5f);
    effect.SwitchABProgram();
    effect.setParameter(kTone, 0.75f);
    const std::vector<float> edited = effect.Values();

    effect.setProgram(1);
    effect.setProgram(0);
    EXPECT_EQ(effect.Values(), edited);
    EXPECT_FALSE(effect.CanUndo());
    effect.SwitchABProgram();
    EXPECT_FALSE(effect.CanUndo());
}

TEST_F(Programs, SteppingWrapsAndOtherIndicesAreIgnored) {
    effect.PreviousProgram();
    EXPECT_EQ(effect.getProgram(), 59);
    effect.NextProgram();
    EXPECT_EQ(host.Count(HostRequest::UpdateDisplay), 2);

    std::array<char, 8> name{"kept"};
    for (const int index : {-1, 60}) {
        effect.setProgram(index);
        effect.LoadFactoryPreset(index);
        EXPECT_FALSE(effect.getProgramNameIndexed(0, index, name));
    }
    effect.LoadFactoryPreset(1);
    EXPECT_FALSE(effect.GetFactoryPresetName(1, name));
    EXPECT_EQ(effect.getProgram(), 0);
    EXPECT_EQ(effect.Values(), kBass);
    EXPECT_STREQ(name.data(), "kept");
}

TEST_F(Programs, ANameIsCutTo24CharactersAndToTheCallersBuffer) {
    effect.setProgramName("123456789012345678901234567890");
    EXPECT_EQ(effect.Name(0), "123456789012345678901234");
    EXPECT_THAT(observer.log, ElementsAre("name"));
    EXPECT_THAT(host.requests, ElementsAre(HostRequest::UpdateDisplay));

    std::array<char, 4> small{};
    effect.getProgramName(small);
    EXPECT_STREQ(small.data(), "123");
}

TEST_F(Programs, OneUndoTakesBackAFactoryPreset) {
    effect.setParameter(kGain, 0.1f);
    effect.setParameter(kGain, 0.2f);
    effect.setParameter(kHalf + kTone, 0.3f);
    const std::vector<float> before = effect.Values();

    effect.LoadFactoryPreset(0);
    EXPECT_EQ(effect.Values(), kTreble);
    EXPECT_EQ(effect.Name(0), "Factory treble");
    effect.Undo();
    EXPECT_EQ(effect.Values(), before);
    effect.Redo();
    EXPECT_EQ(effect.Values(), kTreble);
}

TEST_F(Programs, SwitchingABExchangesWholeSettings) {
    effect.setProgram(1);
    effect.setParameter(kHalf + kHigh, 0.25f);
    effect.setParameter(kHalf + kSoloLeft, 1.0f);
    const std::vector<float> before = effect.Values();
    std::vector<float> switched = before;
    std::ranges::rotate(switched, switched.begin() + kHalf);

    std::vector<int> heard;
    effect.onChanged = [&](int id) { heard.push_back(id); };
    observer.log.clear();
    effect.SwitchABProgram();
    EXPECT_EQ(effect.Values(), switched);
    EXPECT_EQ(effect.GetCurrentHalf(), 1);
    EXPECT_THAT(heard, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_FALSE(effect.CanUndo());
    EXPECT_THAT(observer.log, Contains("undo"));

    effect.SwitchABProgram();
    EXPECT_EQ(effect.Values(), before);
    EXPECT_TRUE(effect.CanUndo());
}

}  // namespace
