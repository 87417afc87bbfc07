#include <new>

#include "Helpers/base/PersistentStorage.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/ScopedValue.h"
#include "ProbeEffect.h"
#include "platform/Clock.h"
#include "sdk/FourCC.h"
#include "support/Eventually.h"
#include "support/MessageLog.h"

namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::Pair;
using enum ProbeEffect::Param;
using LifeCycle = EffectTest;

struct ProbeEditor : AEffEditor {
    ProbeEditor(AudioEffect* owner, std::vector<std::string>& events) : AEffEditor(owner), log(events) {}
    ~ProbeEditor() override {
        effect->setParameter(kGain, 1.0f);
        log.emplace_back("editor deleted");
    }
    bool onWheel(float distance) override { return distance > 0; }

    std::vector<std::string>& log;
};

TEST_F(LifeCycle, IdleTimeIsRationed) {
    struct Row {
        IdleCaller caller;
        uint32_t lastIdle;
        uint32_t now;
        bool runs;
    };
    for (const Row& row : {Row{IdleCaller::Editor, 1000, 1100, false},
                           {IdleCaller::Editor, 3000, 3101, true},
                           {IdleCaller::Slow, 5000, 5500, false},
                           {IdleCaller::Slow, 7000, 7501, true},
                           {IdleCaller::Editor, 0xFFFFFFF0, 0xFFFFFFF1, false},
                           {IdleCaller::Editor, 0xFFFFFFF0, 3, true}}) {
        clock.SetTick(row.lastIdle);
        effect.fxIdle();
        clock.SetTick(row.now);
        const int before = effect.idles;
        effect.RequestIdle(row.caller);
        effect.RequestIdle(row.caller);
        EXPECT_EQ(effect.idles - before, row.runs ? 1 : 0) << row.now;
    }
}

TEST_F(LifeCycle, TheWorkerIdlesOnlyWhileNoEditorShows) {
    ASSERT_TRUE(Eventually([&] { return observer.timesAsked > 0; }));
    const int before = effect.idles;
    clock.Advance(1000);
    const int asked = observer.timesAsked;
    ASSERT_TRUE(Eventually([&] { return observer.timesAsked > asked + 2; }));
    EXPECT_EQ(effect.idles, before);

    observer.showing = false;
    EXPECT_TRUE(Eventually([&] { return effect.idles == before + 1; }));
}

TEST(IdleWorker, StopsFromAnyStateAndSurvivesExceptions) {
    std::atomic<int> turns{0};
    for (const int turnsToWaitFor : {0, 3}) {
        IdleWorker worker;
        worker.Start([&] {
            ++turns;
            throw std::runtime_error("turn");
        });
        ASSERT_TRUE(Eventually([&] { return turns >= turnsToWaitFor; }));
        worker.Stop();
        EXPECT_EQ(worker.GetState(), IdleWorker::State::Stopped);
    }
}

TEST_F(LifeCycle, AnEffectAppliesItsValuesAtBirthAndOutlivesItsEditor) {
    std::vector<std::string> log;
    {
        ProbeEffect subject;
        EXPECT_EQ(subject.reactions, 2 * kHalf + 2);  // with the stored option, and the reaction to a solo
        EXPECT_FALSE(subject.CanUndo());

        subject.setEditor(new ProbeEditor(&subject, log));
        subject.onCleanup = [&] {
            const int before = subject.idles;
            subject.fxIdle();
            log.emplace_back(subject.idles == before ? "cleanup" : "idle during cleanup");
        };
    }
    EXPECT_THAT(log, ElementsAre("cleanup", "editor deleted"));
}

TEST_F(LifeCycle, TheWheelReachesTheEditor) {
    EXPECT_EQ(effect.vendorSpecific(FourCC("stCA"), FourCC("Whee"), nullptr, 1.0f), 0);
    effect.setEditor(new ProbeEditor(&effect, observer.log));
    EXPECT_EQ(effect.vendorSpecific(FourCC("stCA"), FourCC("Whee"), nullptr, 1.0f), 1);
    EXPECT_EQ(effect.vendorSpecific(FourCC("stCA"), FourCC("Whee"), nullptr, -1.0f), 0);
    EXPECT_EQ(effect.vendorSpecific(FourCC("stCA"), 0, nullptr, 1.0f), 0);
}

TEST_F(LifeCycle, AudioPlaysWhileTheHostsTimeMoves) {
    const auto playsAt = [&](std::optional<VstTimeInfo> time) {
        host.time = time;
        effect.UpdateDawTimeFromProcess();
        return effect.IsAudioPlaying();
    };
    EXPECT_TRUE(playsAt(VstTimeInfo{.samplePos = 64, .sampleRate = 48000}));
    EXPECT_FALSE(playsAt(VstTimeInfo{.samplePos = 64, .sampleRate = 48000}));
    EXPECT_FALSE(playsAt(VstTimeInfo{}));
    EXPECT_TRUE(playsAt(VstTimeInfo{.samplePos = 128, .sampleRate = 48000}));
    EXPECT_FALSE(playsAt(std::nullopt));
}

TEST_F(LifeCycle, ProcessingHasStoppedAfterHalfASecondEvenAcrossTheWrap) {
    clock.SetTick(0xFFFFFF00);
    effect.NoteProcessCall(64);
    clock.Advance(500);
    EXPECT_FALSE(effect.IsProcessingStopped());
    clock.Advance(1);
    EXPECT_TRUE(effect.IsProcessingStopped());
}

TEST_F(LifeCycle, AccumulatingAddsToWhatTheOutputsHeld) {
    std::vector<float> left{1, 2, 3};
    std::vector<float> right{4, 5, 6};
    std::vector<float> leftOut{10, 20, 30};
    std::array inputs{left.data(), right.data()};
    std::array outputs{leftOut.data(), right.data()};
    effect.process(inputs.data(), outputs.data(), 3);
    EXPECT_THAT(leftOut, ElementsAre(12, 24, 36));
    EXPECT_THAT(right, ElementsAre(12, 15, 18));

    effect.PrimeProcessing();
    EXPECT_EQ(effect.framesProcessed, 3 + 33007);
}

TEST_F(LifeCycle, AnIoChangeIsAnnouncedTwiceToAHostThatAcceptsIt) {
    EXPECT_TRUE(effect.ioChanged());
    EXPECT_EQ(host.Count(HostRequest::IoChanged), 1);
    host.acceptsIoChanges = true;
    effect.ioChanged();
    EXPECT_EQ(host.Count(HostRequest::IoChanged), 3);
}

TEST_F(LifeCycle, TheMakersSettingLimitsTheFrameRate) {
    const ScopedValue restore(g_nFrameIntervalMs, kNormalFrameIntervalMs);
    for (const auto& [setting, interval] : {std::pair{0, 10U}, {1, 100U}}) {
        CPersistentStorage::StoreInt("Vexmo Audio", "LimitFramerate", setting);
        const ProbeEffect subject;
        EXPECT_EQ(g_nFrameIntervalMs, interval);
    }
}

TEST_F(LifeCycle, TheTestHarnessKeepsToItsIdsAndItsPaceAndPlaysOnlySynths) {
    for (int i = 0; i < 200; ++i) {
        effect.TestHarness(kGain, kTone, 50);
    }
    EXPECT_EQ(host.automation.size(), 1U);
    EXPECT_TRUE(effect.notes.empty());

    effect.isSynth(true);
    for (int i = 0; i < 2000; ++i) {
        clock.Advance(51);
        effect.TestHarness(kGain, kTone, 50);
    }
    EXPECT_EQ(host.automation.size(), 2001U);
    EXPECT_THAT(host.automation,
                Each(Pair(testing::AnyOf(kGain, kTone), AllOf(testing::Ge(0), testing::Le(1)))));
    EXPECT_NEAR(static_cast<double>(effect.notes.size()), 100, 50);
}

TEST(OutOfMemory, TheLastEffectPutsTheEarlierHandlerBack) {
    const FakeClock clock;
    const std::new_handler earlier = [] { throw std::bad_alloc(); };
    std::set_new_handler(earlier);

    auto first = std::make_unique<ProbeEffect>();
    auto second = std::make_unique<ProbeEffect>();
    first.reset();
    EXPECT_NE(std::get_new_handler(), earlier);
    second.reset();
    EXPECT_EQ(std::set_new_handler(nullptr), earlier);
}

TEST(OutOfMemory, RetryTriesAgainAndCancelFailsTheAllocation) {
    const FakeClock clock(0);
    MessageLog messages;
    const OutOfMemoryScope scope;

    messages.answer = platform::MessageAnswer::Retry;
    EXPECT_NO_THROW(std::get_new_handler()());
    EXPECT_EQ(platform::TickCount(), 1000U);
    messages.answer = platform::MessageAnswer::Cancel;
    EXPECT_THROW(std::get_new_handler()(), std::bad_alloc);
    ASSERT_EQ(messages.entries.size(), 2U);
    EXPECT_EQ(messages.entries[0].title, "Out of Memory Error");
}

}  // namespace
