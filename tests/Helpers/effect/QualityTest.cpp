#include <thread>

#include "Helpers/base/PersistentStorage.h"
#include "Helpers/dsp/FftFilter.h"
#include "ProbeEffect.h"

namespace {

using testing::Contains;
using testing::Not;

/// Passes its left channel through an FFT filter.
class FftEffect : public VXEffect {
public:
    enum Param { kLinked, kRating, kDither, kBitDepth, kReportLatency, kOffline, kWysiwyg, kCount };

    explicit FftEffect(EHostId hostId = EHostId::Unknown) : VXEffect(ProbeHost::Callback, kCount, 0) {
        m_bQualityModesEnabled = true;
        m_hostId = hostId;
        SetObserver(&observer);
        FinishConstruction();
        resume();
    }
    ~FftEffect() override { ShutDown(); }

    void processReplacing(float** inputs, float** outputs, int frames) override {
        UpdateDawTimeFromProcess();
        RegisterProcessBlockSizeToReduceLatency(inputs, frames);
        filter->ValuesIn(inputs[0], frames);
        filter->CompleteProcessing();
        filter->ValuesOut(outputs[0], frames);
    }

    int GetLinkedQualityParamId() const override { return kLinked; }
    int GetQualityRatingParamId() const override { return kRating; }
    int GetDitherModeParamId() const override { return kDither; }
    int GetBitDepthParamId() const override { return kBitDepth; }
    int GetReportLatencyParamId() const override { return kReportLatency; }
    int GetOfflineRenderParamId() const override { return kOffline; }
    int GetWysiwygParamId() const override { return kWysiwyg; }

    int Latency() { return getAeffect()->initialDelay; }

    ProbeObserver observer;
    std::unique_ptr<FftFilter<float>> filter;
    int rebuilds = 0;

private:
    void ParameterChanged(int /*id*/) override {}
    void ApplyQualityModeSettings() override {
        EXPECT_TRUE(IsQualitySettingsLocked());
        ++rebuilds;
        filter = std::make_unique<FftFilter<float>>(GetQualityState().fftSize, nullptr, this);
        UpdateFFTSettings(*filter);
    }
    void BlockSizeChangedHook() override { UpdateFFTSettings(*filter); }
    void DitherModeChangedHook() override { ApplyDitherModeToFilter(*filter); }
};

/// Has no editor, so that the host's thread rebuilds its filter. Its audio call leaves the filter alone.
class UnwatchedFftEffect : public VXEffect {
public:
    enum Param { kRating, kDither, kCount };

    UnwatchedFftEffect() : VXEffect(Host, kCount, 0) {
        m_bQualityModesEnabled = true;
        FinishConstruction();
        resume();
    }
    ~UnwatchedFftEffect() override { ShutDown(); }

    void processReplacing(float** /*inputs*/, float** /*outputs*/, int frames) override {
        UpdateDawTimeFromProcess();
        NoteProcessCall(frames);
    }
    int GetQualityRatingParamId() const override { return kRating; }
    int GetDitherModeParamId() const override { return kDither; }

    const FftFilter<float>& Filter() const { return *m_pFilter; }

    std::atomic<int> overlaps{0};

private:
    /// Each thread that asks has a transport of its own, which moves with every question.
    static intptr_t Host(AEffect*, HostRequest request, int32_t, intptr_t, void*, float) {
        thread_local VstTimeInfo time{.sampleRate = 48000};
        if (request != HostRequest::GetTime) {
            return 0;
        }
        time.samplePos += 512;
        return reinterpret_cast<intptr_t>(&time);
    }

    /// Counts the times that the filter is found in use already.
    class Use {
    public:
        explicit Use(UnwatchedFftEffect& effect) : m_effect(effect) {
            m_effect.overlaps += m_effect.m_nUsers.fetch_add(1) != 0 ? 1 : 0;
        }
        ~Use() { --m_effect.m_nUsers; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        UnwatchedFftEffect& m_effect;
    };

    void ParameterChanged(int /*id*/) override {}
    void ApplyQualityModeSettings() override {
        const Use use(*this);
        m_pFilter = std::make_unique<FftFilter<float>>(GetQualityState().fftSize, nullptr, this);
        UpdateFFTSettings(*m_pFilter);
    }
    void BlockSizeChangedHook() override {
        const Use use(*this);
        UpdateFFTSettings(*m_pFilter);
    }
    void DitherModeChangedHook() override {
        const Use use(*this);
        ApplyDitherModeToFilter(*m_pFilter);
    }

    std::atomic<int> m_nUsers{0};
    std::unique_ptr<FftFilter<float>> m_pFilter;
};

struct Quality : testing::Test {
    void Idle(VXEffect& effect) {
        clock.Advance(101);
        effect.fxIdle();
    }
    void StopAndIdle(VXEffect& effect) {
        clock.Advance(500);
        Idle(effect);
    }
    void Play(FftEffect& effect, std::vector<float>& block) {
        position += static_cast<double>(block.size());
        host.time = VstTimeInfo{.samplePos = position, .sampleRate = 48000};
        float* channel = block.data();
        effect.processReplacing(&channel, &channel, static_cast<int>(block.size()));
    }
    void PlaySteady(FftEffect& effect, int blocks, int frames, float level = 0.5f) {
        for (int i = 0; i < blocks; ++i) {
            std::vector<float> block(frames, level);
            Play(effect, block);
        }
    }
    /// Where an impulse comes out of a filter that has been silent so far.
    int MeasuredDelay(FftEffect& effect, int frames = 512) {
        for (int start = 0; start < 40000; start += frames) {
            std::vector<float> block(frames);
            block[0] = start == 0 ? 1.0f : 0.0f;
            Play(effect, block);
            if (const auto peak = std::ranges::max_element(block); *peak > 0.5f) {
                return start + static_cast<int>(peak - block.begin());
            }
        }
        return -1;
    }

    FreshSettings settings;
    FakeClock clock;
    ProbeHost host;
    double position = 0;
};

TEST_F(Quality, ARatingSetsTheFftSizeAndTheReportedLatencyIsTheRealOne) {
    FftEffect effect;
    EXPECT_EQ(effect.Latency(), 8192);
    struct Row {
        int rating;
        const char* text;
        int fftSize;
    };
    for (const Row& row :
         {Row{10, "Minimum", 2048}, {20, "Low", 4096}, {40, "High", 16384}, {25, "Medium", 8192}}) {
        effect.SetParamAndNotify(FftEffect::kRating, static_cast<float>(row.rating) / 999);
        host.requests.clear();
        StopAndIdle(effect);
        EXPECT_STREQ(effect.GetCurrentQualityModeString(), row.text);
        EXPECT_EQ(effect.GetQualityState().hop, row.fftSize / 2);
        EXPECT_EQ(effect.Latency(), row.fftSize);
        EXPECT_EQ(MeasuredDelay(effect), row.fftSize);
        EXPECT_GT(host.Count(HostRequest::IoChanged), 0);
    }
    EXPECT_STREQ(effect.GetQualityModeStringFromRating(25), "UNKNOWN");
}

TEST_F(Quality, AChoiceWaitsForPlaybackToStopAndForTheEditor) {
    FftEffect effect;
    PlaySteady(effect, 1, 64);
    effect.SetQualityRating(10);
    Idle(effect);
    EXPECT_TRUE(effect.GetQualityState().qualityChanged);

    effect.observer.canRelease = false;
    effect.observer.log.clear();
    StopAndIdle(effect);
    EXPECT_EQ(effect.rebuilds, 1);
    EXPECT_THAT(effect.observer.log, Not(Contains("restore")));

    effect.observer.canRelease = true;
    Idle(effect);
    Idle(effect);
    EXPECT_EQ(effect.rebuilds, 2);
    EXPECT_EQ(effect.Latency(), 2048);
    EXPECT_THAT(effect.observer.log, Contains("restore").Times(1));
    EXPECT_FALSE(effect.IsQualitySettingsLocked());
}

TEST_F(Quality, SettersCountFromOneAndKeepTheirParametersInStep) {
    FftEffect effect;
    const QualityState& state = effect.GetQualityState();
    effect.SetBitDepth(0);
    effect.SetBitDepth(3);
    EXPECT_FALSE(state.applyPending);

    effect.SetBitDepth(2);
    EXPECT_EQ(state.bitDepth, 1);
    EXPECT_EQ(effect.getParameter(FftEffect::kBitDepth), 1.0f);
    EXPECT_TRUE(state.applyPending);

    effect.SetDitherMode(3);
    EXPECT_EQ(effect.getParameter(FftEffect::kDither), 0.75f);
    EXPECT_EQ(effect.filter->m_ditherType, EDitherType::Triangular);

    effect.setParameter(FftEffect::kReportLatency, 0.5f);
    StopAndIdle(effect);
    EXPECT_EQ(effect.Latency(), 0);
    EXPECT_FALSE(state.applyPending || state.reportLatencyPending);
    EXPECT_EQ(QueryStoredIntOrDefault("BD", 0), 0);
}

TEST_F(Quality, TheHooksLeaveTheFilterAloneWhileTheHostsThreadRebuildsIt) {
    constexpr int kRebuilds = 100;
    UnwatchedFftEffect effect;
    std::atomic<bool> done{false};
    const std::jthread host([&] {
        for (int rebuild = 0; rebuild < kRebuilds; ++rebuild) {
            effect.SetQualityRating(rebuild % 2 == 0 ? 10 : 40);
            effect.resume();
        }
        done = true;
    });
    // Plays a little and stops, idling all the while, with another dither every time.
    for (int round = 0; !done; ++round) {
        effect.SetDitherMode(round % 2 == 0 ? 2 : 3);
        effect.processReplacing(nullptr, nullptr, 512);
        effect.processReplacing(nullptr, nullptr, 512);
        clock.Advance(101);
        effect.fxIdle();
        clock.Advance(600);
        effect.fxIdle();
    }
    effect.SetDitherMode(3);
    StopAndIdle(effect);
    StopAndIdle(effect);

    EXPECT_EQ(effect.overlaps, 0);
    EXPECT_EQ(effect.Filter().GetFrameLength(), 16384);
    EXPECT_EQ(effect.Filter().m_ditherType, EDitherType::Triangular);
}

TEST_F(Quality, OneThreadAtATimeHoldsTheQualityLock) {
    constexpr int kAudioThreads = 3;
    constexpr int kAttempts = 20000;
    constexpr int kRebuilds = 2000;
    FftEffect effect;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> holds{0};
    const auto hold = [&] {
        overlaps += inside.fetch_add(1) != 0 ? 1 : 0;
        inside.fetch_sub(1);
        ++holds;
        effect.UnlockQualitySettings();
    };
    {
        std::vector<std::jthread> audio;
        audio.reserve(kAudioThreads);
        for (int thread = 0; thread < kAudioThreads; ++thread) {
            audio.emplace_back([&] {
                for (int attempt = 0; attempt < kAttempts; ++attempt) {
                    if (effect.TryLockQualitySettings()) {
                        hold();
                    }
                }
            });
        }
        for (int rebuild = 0; rebuild < kRebuilds; ++rebuild) {
            effect.LockQualitySettings();
            hold();
        }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(holds, kRebuilds);
}

TEST_F(Quality, AReportThatLeadsBackIntoResumeDoesNotRebuildInsideARebuild) {
    FftEffect effect;
    effect.SetQualityRating(10);
    effect.SetReportLatency(kQualitySwitchOff);
    effect.ApplyQualityModeSettingsOuter();
    StopAndIdle(effect);
    EXPECT_EQ(effect.filter->GetOutputLatency(), 2048);
}

TEST_F(Quality, AHostWithFixedLatencyGetsNoIncreaseAndPaddingForADecrease) {
    FftEffect effect(EHostId::CubaseVst);
    effect.SetQualityRating(40);
    StopAndIdle(effect);
    EXPECT_EQ(effect.GetQualityState().status, LatencyStatus::IncreaseRefused);
    EXPECT_EQ(effect.GetQualityState().fftSize, 8192);

    effect.SetQualityRating(10);
    StopAndIdle(effect);
    EXPECT_EQ(effect.GetQualityState().status, LatencyStatus::WentDown);
    EXPECT_EQ(effect.GetQualityState().fftSize, 2048);
    EXPECT_EQ(effect.Latency(), 8192);
    EXPECT_EQ(MeasuredDelay(effect), 8192);
}

TEST_F(Quality, LinkedInstancesFollowEachOtherButNotDamagedSettings) {
    FftEffect leader;
    FftEffect follower;
    FftEffect unlinked;
    leader.SetQualityLinked(true);
    follower.SetQualityLinked(true);
    leader.SetQualityRating(20);
    leader.SetWysiwyg(kQualitySwitchOn);
    EXPECT_EQ(QueryStoredIntOrDefault("QR", 0), 20);

    StopAndIdle(follower);
    StopAndIdle(unlinked);
    EXPECT_EQ(follower.Latency(), 4096);
    EXPECT_TRUE(follower.GetQualityState().wysiwyg);
    EXPECT_EQ(unlinked.Latency(), 8192);

    CPersistentStorage::StoreProductInt("QR", 25);
    CPersistentStorage::StoreProductInt("DM", 99);
    StopAndIdle(follower);
    EXPECT_EQ(follower.Latency(), 4096);
    EXPECT_EQ(follower.GetQualityState().ditherMode, 0);
}

TEST_F(Quality, ASteadyBlockSizeComesOffTheLatencyExceptOffline) {
    FftEffect effect;
    const BlockSizeWatcher& watcher = effect.GetQualityState().blockSize;
    PlaySteady(effect, 9, 256);
    PlaySteady(effect, 1, 256, 0.0f);
    PlaySteady(effect, 9, 256);
    EXPECT_EQ(watcher.RegisteredSize(), 0);
    PlaySteady(effect, 1, 256);
    EXPECT_EQ(watcher.RegisteredSize(), 256);

    PlaySteady(effect, 18, 512);  // a larger size first has to be seen ten times
    EXPECT_EQ(watcher.RegisteredSize(), 256);
    PlaySteady(effect, 1, 512);
    StopAndIdle(effect);
    EXPECT_EQ(effect.Latency(), 8192 - 511);
    EXPECT_EQ(MeasuredDelay(effect), 8192 - 511);

    effect.SetOfflineRender(kQualitySwitchOn);
    StopAndIdle(effect);
    EXPECT_EQ(effect.Latency(), 8192);
}

}  // namespace
