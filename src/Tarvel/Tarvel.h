#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/effect/VXEffect.h"
#include "Tarvel/AutoLevel.h"
#include "Tarvel/DisplaySink.h"
#include "Tarvel/Parameters.h"
#include "Tarvel/path/BandSet.h"
#include "Tarvel/path/Countdown.h"
#include "Tarvel/path/Fill.h"
#include "Tarvel/path/Glide.h"
#include "Tarvel/path/InputStage.h"
#include "Tarvel/path/Lfo.h"
#include "Tarvel/path/OutputStage.h"
#include "Tarvel/path/SplitDelay.h"

class CFrequencyDataStore;
class DisplayFeed;

/// How far each IID setting stood above its ITD partner when the two were linked.
struct LinkOffsets {
    float width = 0;
    float highBound = 0;
    float lowBound = 0;
};

/// The stereo-image effect:
///
///     input -+-> level difference -> time difference -> fill -> phase, width, gain -+-> output
///            +---------------------------------------------------------- bypass ---+
///
/// Setting a parameter, from any thread, only leaves marks. The audio call designs the filters at its end,
/// and follows the other settings in slow glides.
class ATarvel final : public VXEffect {
public:
    explicit ATarvel(HostCallback host);
    ~ATarvel() override;

    void processReplacing(float** inputs, float** outputs, int frames) override;
    void setSampleRate(float rate) override;

    // The product, as the framework, the editor and the host adapter know it.

    static const char* GetProductName();
    static const char* GetVendorAndProductName();
    static const char* GetVersionString();
    static int32_t GetUniqueId();
    static int GetFirstPersistentParamId();
    static int GetFirstTransientParamId();
    static long GetTitleBitmapId();

    // Names and texts.

    /// What a project stores a program parameter under; "OUT_OF_BOUNDS" for any other index.
    static const char* GetParameterKey(int index);
    /// Empty for an unknown id.
    static const char* GetParameterDisplayName(int id);
    /// -1 for anything but a program parameter.
    static float GetDefaultValue(int id);

    void getParameterName(int id, std::span<char> text) const override;
    /// These two leave `text` alone for anything but a program parameter.
    void getParameterLabel(int id, std::span<char> text) const override;
    void getParameterDisplay(int id, std::span<char> text) const override;
    bool getEffectName(std::span<char> text) const override;
    bool getProductString(std::span<char> text) const override;

    // The scales.

    /// Takes a NaN as 0.
    static constexpr float ClampUnit(float value) { return Limit(value, 0.0f, 1.0f); }
    /// Hz, from 20 Hz to 22 kHz.
    static float ParamToFrequency(float value);
    /// Cycles per second, from 0.00625 to just under 1.
    static float ParamToRate(float value);
    /// A gain from 1 at 0 down to 0.001 (-60 dB) at 1.
    static float ParamToAttenuation(float value);
    /// The same scale the other way up: 0.001 at 0, 1 at 1.
    static float ParamToGain(float value);

    // Settings, for any thread.

    /// A setting of the current half. Always from 0 to 1, whatever a damaged project has stored.
    float Value(ParamId id) const { return ClampUnit(getParameter(Id(id))); }
    bool IsOn(ParamId id) const { return GetParamBool(Id(id)); }
    bool IsPersistentParamOn(ParamId id) const { return GetPersistentParam(Id(id)) != 0; }
    /// Tells the host too.
    void Set(ParamId id, float value) { SetParamAndNotify(Id(id), value); }
    void SetParamBool(ParamId id, bool on) { Set(id, on ? 1.0f : 0.0f); }
    /// While the answer lives, settings are taken exactly as they come, as a stored project must be: no end
    /// of a range pushes the other, and no solo turns the other off.
    FlagClaim TakeSettingsAsTheyCome() { return FlagClaim(m_bTakingAsTheyCome); }

    /// The number of bands that is asked for, 1 to 10. The bounds may let fewer sound.
    int GetIIDResolutionBands() const;
    LinkOffsets GetLinkOffsets() const { return {m_fLinkWidth, m_fLinkHighBound, m_fLinkLowBound}; }

    /// Measures for three seconds of audio calls, then sets the trims and switches them on.
    void StartAutoLevel() { m_autoLevel.Start(); }
    /// 0 while nothing is measured.
    uint32_t GetAutoLevelStartTick() const { return m_autoLevel.StartTick(); }

    // The displays.

    /// `sink` must outlive every audio call that can see it.
    void SetDisplaySink(DisplaySink* sink) { m_pDisplaySink = sink; }
    /// The spectrum of output channel 0 (left) or 1 (right), while the sink is open.
    CFrequencyDataStore* GetSpectrumStore(int channel);

private:
    /// One frame more than the rate and the ramps of the dynamics assume. Stored speeds rely on it.
    static constexpr int kDynamicsFrames = BandSet::kWeightRampFrames + 1;
    static_assert(kDynamicsFrames <= kLongestRun, "runs would end before the dynamics step");

    /// What one audio call reads of the settings at its start.
    struct CallSettings {
        float iidMix;
        float itdWidth;
        float fillMix;
        float linearWidth;
        float bypassMix;
    };

    // Tarvel.cpp
    void Init() override;
    int GetFactoryPresets() override;
    void Cleanup() override;

    // TarvelReactions.cpp
    void ParameterChanged(int id) override;
    void MarkBandsStale();
    void UpdateDynamicsRate();
    float GetBeatsPerSecond();
    void CaptureLinkOffsets();
    void KeepSoloExclusive(ParamId changed);
    void KeepRangesApart(ParamId changed);
    void PushPartner(ParamId moved, ParamId partner, float direction);

    // TarvelDesign.cpp
    void UpdateFilters();  ///< does nothing unless a change has left its mark
    int SnapResolution();
    void UpdateBands(float rate);
    void UpdateTimeDifference(float rate);

    // TarvelProcess.cpp
    CallSettings ReadCallSettings() const;
    Peaks ProcessBlock(float** inputs, float** outputs, int frames);
    void ProcessRun(float** inputs, float** outputs, int offset, int frames, Peaks& peaks);
    void StepGlides(const CallSettings& targets);
    void StepDynamics();
    void EndSubBlock();
    void SetAutoTrim(const Peaks& measured);
    float GetLeftOutputGain() const;
    float GetRightOutputGain() const;

    // Written by whoever sets a parameter. The audio thread clears the two marks.
    std::atomic<bool> m_bFiltersDirty{true};
    std::atomic<bool> m_bBandsStale{true};
    std::atomic<bool> m_bInvert{false};
    std::atomic<int> m_nPhaseShift{0};      ///< frames
    std::atomic<float> m_fDynamicsRate{0};  ///< cycles per second
    std::atomic<float> m_fLinkWidth{0};
    std::atomic<float> m_fLinkHighBound{0};
    std::atomic<float> m_fLinkLowBound{0};
    std::atomic<bool> m_bSpacingRanges{false};  ///< claimed while one end of a range pushes the other
    std::atomic<bool> m_bTakingAsTheyCome{false};

    std::atomic<DisplaySink*> m_pDisplaySink{nullptr};  // written by the editor's maker
    AutoLevel m_autoLevel;

    // The rest is the audio thread's.
    InputStage m_input;
    BandSet m_bands;
    SplitDelay m_splitDelay;
    Fill m_fill;
    OutputStage m_output;
    Lfo m_lfo;
    std::array<Stereo, kLongestRun> m_dry;
    std::array<Stereo, kLongestRun> m_wet;
    std::unique_ptr<DisplayFeed> m_pFeed;

    Glide m_iidMix{0};
    Glide m_itdWidth{0};
    Glide m_itdWidthBase{0};  ///< the ITD width without the dynamics, which swing round it
    Glide m_fillMix{1};
    Glide m_linearWidth{0.5f};
    Glide m_bypassMix{0};
    Glide m_dynamicsDepth{0};

    Countdown m_glideStep{kGlideFrames - 1, kGlideFrames};
    Countdown m_dynamicsStep{1, kDynamicsFrames};
    Countdown m_subBlockEnd{kSubBlockFrames, kSubBlockFrames};

    int m_nRequestedBands = 0;
    float m_fItdDelay = 0;  ///< frames
    Peaks m_subBlockPeaks;
};
