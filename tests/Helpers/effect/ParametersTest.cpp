#include "Helpers/base/PersistentStorage.h"
#include "ProbeEffect.h"
#include "support/AllocationCounter.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using enum ProbeEffect::Param;
using Parameters = EffectTest;

constexpr int kOption = ProbeEffect::kOption;
constexpr int kScratch = ProbeEffect::kScratch;

TEST_F(Parameters, OnlyDeclaredIdsExist) {
    EXPECT_EQ(effect.GetParamKind(2 * kHalf - 1), EParamKind::Program);
    EXPECT_EQ(effect.GetParamKind(9000), EParamKind::Persistent);
    EXPECT_EQ(effect.GetParamKind(9100), EParamKind::Transient);

    for (const int id : {-1, 2 * kHalf, 2999, 8999, 9001, 9099, 9101, 9999, 10003}) {
        effect.SetParamAndNotify(id, 1.0f);
        EXPECT_EQ(effect.GetParamKind(id), EParamKind::Invalid) << id;
        EXPECT_EQ(effect.GetParamById(id), 0.0f) << id;
    }
    EXPECT_THAT(observer.log, IsEmpty());
    EXPECT_THAT(host.requests, IsEmpty());
    EXPECT_EQ(effect.getParameter(kOption), 0.0f);
}

TEST_F(Parameters, ANaNChangesNothingOfAnyKind) {
    for (const int id : {static_cast<int>(kGain), kOption, kScratch}) {
        effect.setParameter(id, 0.25f);
        observer.log.clear();
        effect.SetParamAndNotify(id, NAN);
        EXPECT_EQ(effect.GetParamById(id), 0.25f) << id;
        EXPECT_THAT(observer.log, IsEmpty()) << id;
    }
}

TEST_F(Parameters, TheProductReactsBeforeTheEditorHearsEvenOfAnEqualValue) {
    effect.onChanged = [&](int) { observer.Log("react"); };
    effect.setParameter(kGain, 0.5f);
    EXPECT_THAT(observer.log, ElementsAre("touched 4", "undo", "react", "set 4 0>0.5", "stale"));

    effect.ClearUndos();
    observer.log.clear();
    effect.setParameter(kGain, 0.5f);
    EXPECT_THAT(observer.log, ElementsAre("touched 4", "react", "set 4 0.5>0.5", "stale"));
    EXPECT_FALSE(effect.CanUndo());
}

TEST_F(Parameters, TheHostHearsOfProgramParametersOnlyAndOfWhereTheyEndUp) {
    effect.SetParamAndNotify(kOption, 1.0f);
    effect.SetParamAndNotify(kScratch, 1.0f);
    effect.setParameter(kTone, 1.0f);
    effect.SetParamInt(kGain, 1, 3);
    ForceHostUpdateParameter(&effect, kTone);
    EXPECT_THAT(host.automation, ElementsAre(Pair(kGain, 0.5f), Pair(kTone, 1.0f)));

    effect.SetParamAndNotify(kLow, 1.0f);
    EXPECT_THAT(host.automation.back(), Pair(kLow, 0.75f));
}

TEST_F(Parameters, EditsReachTheHostForIdsInRange) {
    for (const int id : {-1, 2999, 3000, kOption, kUndoTag}) {
        effect.beginEdit(id);
        effect.endEdit(id);
    }
    EXPECT_THAT(host.requests, ElementsAre(HostRequest::BeginEdit, HostRequest::EndEdit));
}

TEST_F(Parameters, StepsRoundHalvesUp) {
    effect.setParameter(kGain, 0.375f);
    EXPECT_EQ(effect.GetParamInt(kGain, 5), 2);
    effect.setParameter(kGain, 0.3749f);
    EXPECT_EQ(effect.GetParamInt(kGain, 5), 1);
}

TEST_F(Parameters, OnlyAChangedPersistentOptionIsStoredAndOnlyNewInstancesReadIt) {
    const ProbeEffect running;
    effect.setParameter(kOption, 0.5f);
    effect.setParameter(kScratch, 0.7f);
    EXPECT_EQ(QueryStoredIntOrDefault("Option", -1), -1);
    EXPECT_EQ(QueryStoredIntOrDefault("Scratch", -1), -1);
    EXPECT_EQ(effect.GetTransientParam(kScratch), 0.7f);

    effect.setParameter(kOption, 0.3f);
    EXPECT_EQ(QueryStoredIntOrDefault("Option", -1), 314572);
    EXPECT_EQ(running.GetParamById(kOption), 0.5f);
    const ProbeEffect later;
    EXPECT_NEAR(later.GetParamById(kOption), 0.3f, 1e-6f);
    EXPECT_EQ(later.GetParamById(kScratch), 0.25f);

    CPersistentStorage::StoreProductInt("Option", 2097152);
    EXPECT_EQ(ProbeEffect().GetPersistentParam(kOption), 1.0f);
}

TEST_F(Parameters, ASilentCorrectionGivesWayToANewerValue) {
    effect.ReplaceParamSilently(kGain, 0.0f, 0.25f);
    effect.ReplaceParamSilently(kGain, 0.0f, 0.75f);
    EXPECT_EQ(effect.getParameter(kGain), 0.25f);
    EXPECT_THAT(observer.log, IsEmpty());
}

TEST_F(Parameters, AReactionThatThrowsLeavesTheEffectWorking) {
    effect.onChanged = [](int) { throw std::runtime_error("reaction"); };
    effect.setParameter(kGain, 0.5f);
    effect.setParameter(kTone, 0.5f);
    effect.Undo();
    effect.setParameter(kSoloLeft, 1.0f);

    EXPECT_EQ(effect.getParameter(kGain), 0.5f);
    EXPECT_EQ(effect.getParameter(kTone), 0.0f);
    EXPECT_EQ(effect.getParameter(kSoloLeft), 1.0f);
}

TEST_F(Parameters, SettingAProgramParameterAllocatesNothing) {
    ProbeEffect alone;
    const AllocationCounter allocations;
    for (int i = 0; i < 2 * UndoRing::kSize; ++i) {
        alone.SetParamAndNotify(i % 2 == 0 ? kSoloLeft : kSoloRight, 1.0f);
    }
    EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
