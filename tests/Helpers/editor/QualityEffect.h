#pragma once

#include <optional>

#include "EditorTest.h"
#include "Helpers/dsp/FftFilter.h"

/// A product with quality modes: one channel through an FFT filter that changes nothing.
class QualityEffect : public TestEffect {
public:
    enum Option {
        kRating = kFirstTransientParam + 1,
        kBitDepth,
        kReportLatency,
        kLinked,
        kDither,
        kOffline,
        kWysiwyg
    };

    explicit QualityEffect(CPoint windowSize) : QualityEffect(windowSize, std::nullopt) { Finish(); }
    ~QualityEffect() override { ShutDown(); }

    void processReplacing(float** inputs, float** outputs, int frames) override {
        UpdateDawTimeFromProcess();
        NoteProcessCall(frames);
        if (TryLockQualitySettings()) {
            m_pFilter->ValuesIn(inputs[0], frames);
            m_pFilter->CompleteProcessing();
            m_pFilter->ValuesOut(outputs[0], frames);
            UnlockQualitySettings();
        }
    }

    /// Plays an impulse, and answers how late it comes out.
    ptrdiff_t MeasureDelay() {
        std::vector<float> signal(1 << 16);
        signal[0] = 1.0f;
        for (size_t start = 0; start < signal.size(); start += kBlock) {
            float* block = &signal[start];
            processReplacing(&block, &block, kBlock);
        }
        return std::ranges::max_element(signal) - signal.begin();
    }
    /// Plays until the effect has learnt the length of the blocks.
    void PlayEvenBlocks() {
        const std::vector<float> signal(kBlock, 1.0f);
        const float* block = signal.data();
        for (int i = 0; i < 20; ++i) {
            UpdateDawTimeFromProcess();
            RegisterProcessBlockSizeToReduceLatency(&block, kBlock);
        }
    }
    int ReportedLatency() { return getAeffect()->initialDelay; }
    int FftSize() const { return m_pFilter->GetFrameLength(); }

    int GetQualityRatingParamId() const override { return kRating; }
    int GetBitDepthParamId() const override { return kBitDepth; }
    int GetReportLatencyParamId() const override { return kReportLatency; }
    int GetDitherModeParamId() const override { return kDither; }
    int GetOfflineRenderParamId() const override { return kOffline; }
    int GetWysiwygParamId() const override { return kWysiwyg; }
    int GetLinkedQualityParamId() const override { return kLinked; }
    int GetLinkedQualityBitmapId() const override { return EditorTestBase::kSwitchImage; }

    std::function<void()> onRebuild;

protected:
    /// For a subclass, which calls `Finish` itself. The host is the one that the process reports, unless
    /// `host` tells another.
    QualityEffect(CPoint windowSize, std::optional<EHostId> host) : TestEffect(windowSize, Host) {
        m_hostId = host.value_or(m_hostId);
        for (const int id : {kRating, kBitDepth, kReportLatency, kLinked, kDither, kOffline, kWysiwyg}) {
            InitTransientParam(id, "Quality", 0.0f);
        }
        m_bQualityModesEnabled = true;
    }
    /// Starts the worker, so only once the object is whole.
    void Finish() {
        FinishConstruction();
        VXEffect::resume();
    }

private:
    static constexpr int kBlock = 512;

    /// Its transport moves with every audio call.
    static intptr_t Host(AEffect*, HostRequest request, int32_t, intptr_t, void*, float) {
        static VstTimeInfo time{.sampleRate = 48000};
        if (request != HostRequest::GetTime) {
            return 0;
        }
        time.samplePos += kBlock;
        return reinterpret_cast<intptr_t>(&time);
    }

    void ParameterChanged(int id) override {
        switch (id) {
            case kDither: SetDitherMode(GetParamInt(id, kDitherModeSteps)); break;
            case kOffline: SetOfflineRender(GetParamInt(id, kQualitySwitchSteps)); break;
            case kWysiwyg: SetWysiwyg(GetParamInt(id, kQualitySwitchSteps)); break;
            default: break;
        }
    }
    void BlockSizeChangedHook() override { UpdateFFTSettings(*m_pFilter); }

    void ApplyQualityModeSettings() override {
        if (onRebuild) {
            onRebuild();
        }
        m_pFilter = std::make_unique<FftFilter<float>>(GetQualityState().fftSize, nullptr, this);
        UpdateFFTSettings(*m_pFilter);
    }

    std::unique_ptr<FftFilter<float>> m_pFilter;
};
