#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Helpers/base/Color.h"
#include "Helpers/base/TimeTracker.h"
#include "Helpers/effect/EffectObserver.h"
#include "Helpers/effect/HostIdentity.h"
#include "Helpers/effect/IdleWorker.h"
#include "Helpers/effect/OptionTable.h"
#include "Helpers/effect/OutOfMemory.h"
#include "Helpers/effect/ParamIds.h"
#include "Helpers/effect/ProgramStore.h"
#include "Helpers/effect/QualityState.h"
#include "Helpers/effect/RandomAutomation.h"
#include "sdk/AudioEffect.h"

template <class T>
class FftFilter;

/// Who asks for idle time. `Slow` gets it every 500 ms, the others every 100 ms.
enum class IdleCaller { Editor = 0, Slow = 2, Worker = 3 };

/// The framework under every product: parameters, programs, A/B comparison, undo, idle time and quality
/// modes.
///
/// A product's constructor sets its defaults, declares its options and ends with `FinishConstruction`; its
/// destructor begins with `ShutDown`. Any thread may call unless said otherwise, and no lock but the quality
/// lock is held while the product, the observer or the host is called. Reading any parameter and setting a
/// program parameter neither allocate nor do I/O, so the audio thread may do both.
class VXEffect : public AudioEffectX {
public:
    ~VXEffect() override;

    /// The editor enters itself here. The observer must live until `ShutDown` has stopped the worker.
    void SetObserver(EffectObserver* observer) { m_pObserver = observer; }
    /// The host adapter's way back from the effect to itself.
    void SetCustomUI(void* customUI) { m_pCustomUI = customUI; }
    void* GetCustomUI() const { return m_pCustomUI; }

    // Parameters. Values run from 0 to 1; an invalid id reads 0 and is not set.

    EParamKind GetParamKind(int id) const;
    /// Program parameters, both halves.
    int GetParameterCount() const { return numParams; }
    bool IsParameterIndexInRange(int index) const override;

    /// Program parameters only.
    float getParameter(int index) const final {
        return IsProgramParam(index) ? m_programs.Value(index) : 0.0f;
    }
    float GetParamById(int id) const;
    bool GetParamBool(int id) const { return GetParamById(id) != 0.0f; }
    int GetParamInt(int id, int steps) const;
    float GetParamDefault(int id) const;
    CColor GetParameterLookupColor(int id) const;

    /// Any kind. The change and what the product changes in reaction to it are one undo step.
    void setParameter(int id, float value) override;
    /// Also tells the host where a program parameter has ended up.
    void SetParamAndNotify(int id, float value);
    void SetParamInt(int id, int step, int steps);
    /// Lets the product, the observer and the host hear of every parameter again.
    virtual void RefreshAllParameters();

    /// These only keep the value: nobody hears of it.
    float GetPersistentParam(int id) const { return m_persistent.Value(id); }
    void SetPersistentParam(int id, float value);
    float GetTransientParam(int id) const { return m_transient.Value(id); }
    void SetTransientParam(int id, float value);

    // Programs. An index out of range is ignored.

    int GetProgramCount() const { return numPrograms; }
    void setProgram(int index) override;
    void PreviousProgram() { StepProgram(-1); }
    void NextProgram() { StepProgram(1); }
    bool beginSetProgram() override { return true; }
    bool endSetProgram() override { return true; }

    void setProgramName(std::string_view name) override;
    void getProgramName(std::span<char> name) const override;
    bool getProgramNameIndexed(int category, int index, std::span<char> name) const override;

    int GetFactoryPresetCount() const { return m_programs.FactoryCount(); }
    bool GetFactoryPresetName(int index, std::span<char> name) const;
    /// Copies a record of the factory bank over the current program, as one undo step.
    void LoadFactoryPreset(int index);

    // A/B comparison and undo. The product hears of restored values only once all of them are in place, and
    // what it sets in reaction to them is ignored.

    /// 0 for A, 1 for B: the setting that is now in the lower half of the parameters.
    int GetCurrentHalf() const { return m_programs.CurrentHalf(); }
    virtual void SwitchABProgram();
    /// Gives the other setting the values and the history of the current one.
    virtual void CopyAtoB();

    /// Bracket a gesture, which is one undo step. `kUndoTag` and `kRedoTag` undo and redo instead.
    bool beginEdit(int id) override;
    bool endEdit(int id) override;
    bool IsUndoGroupOpen() const { return m_programs.InGesture(); }
    bool IsUndoRedoHeld() const { return m_bUndoRedoHeld; }

    virtual void Undo();
    virtual void Redo();
    virtual void ClearUndos();
    /// Notes the value that a program parameter had; `kUndoGroupBegin` and `kUndoGroupEnd` bracket a step.
    /// `setParameter` records its own, in one move with the value; its hook is `IsUndoableParameter`.
    virtual void StoreUndoPoint(int id, float value);
    bool CanUndo() const { return m_programs.CanUndo(); }
    bool CanRedo() const { return m_programs.CanRedo(); }
    void CheckForChangeCanUndoOrRedo();

    // Audio, idle time and the host.

    /// Two channels.
    void process(float** inputs, float** outputs, int frames) override;
    /// Runs silence through the effect before an offline render.
    virtual void PrimeProcessing();
    bool IsAudioPlaying() const { return m_bAudioPlaying; }
    /// True after more than 500 ms without an audio call.
    bool IsProcessingStopped() const;
    int GetLastBlockLength() const { return m_nLastBlockLength; }
    const CTimeTracker& GetProcessTime() const { return m_processTime; }

    void RequestIdle(IdleCaller caller);
    int fxIdle() override;
    void resume() override;
    bool ioChanged() override;

    bool getVendorString(std::span<char> text) const override;
    int getVendorVersion() const override;
    int getPlugCategory() const override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* pointer, float opt) override;

    /// Random automation, to be called again and again from one thread.
    void TestHarness(int lowestId, int highestId, int longestIntervalMs);

    // Quality modes, for products built on FFT filters. Choices are engaged once playback stops.

    const QualityState& GetQualityState() const { return m_quality; }
    virtual const char* GetQualityModeStringFromRating(int rating) const;
    /// Ends with `kEndOfRatings`.
    virtual const int* GetAllowedQualityRatings() const;
    /// A rating that is not allowed becomes the default one.
    int GetNearestAllowableQualityRating();
    virtual const char* GetCurrentQualityModeString();
    /// Leaves size and hop alone for a rating that it does not know.
    virtual void GetFftSettingsForQuality(int& fftSize, int& hop, int& flag);

    virtual int GetLinkedQualityParamId() const { return kNoParam; }
    virtual int GetQualityRatingParamId() const { return kNoParam; }
    virtual int GetLinkedQualityBitmapId() const { return -1; }
    virtual int GetDitherModeParamId() const { return kNoParam; }
    virtual int GetBitDepthParamId() const { return kNoParam; }
    virtual int GetReportLatencyParamId() const { return kNoParam; }
    virtual int GetOfflineRenderParamId() const { return kNoParam; }
    virtual int GetWysiwygParamId() const { return kNoParam; }

    /// Linked instances share their choices through the settings store.
    bool IsQualityLinked() const { return GetParamBool(GetLinkedQualityParamId()); }
    void SetQualityLinked(bool linked);

    /// Steps count from 1; 0 changes nothing. `setParameter` calls the first three; the product calls the
    /// others from `ParameterChanged`.
    void SetQualityRating(int rating) { Choose(QualityChoice::Rating, rating); }
    void SetBitDepth(int step) { Choose(QualityChoice::BitDepth, step); }
    void SetReportLatency(int step) { Choose(QualityChoice::ReportLatency, step); }
    void SetDitherMode(int step) { Choose(QualityChoice::DitherMode, step); }
    void SetOfflineRender(int step) { Choose(QualityChoice::OfflineRender, step); }
    void SetWysiwyg(int step) { Choose(QualityChoice::Wysiwyg, step); }

    void MaybeCheckForChangedLinkedQualitySetting();
    void MaybeUpdateQualityModeSettings();
    void ApplyQualityModeSettingsOuter();

    /// Held while the product rebuilds its FFT objects; not to be taken twice by one thread. The audio call
    /// only ever tries it.
    void LockQualitySettings();
    bool TryLockQualitySettings() { return !m_bQualityLocked.exchange(true); }
    void UnlockQualitySettings() { m_bQualityLocked = false; }
    bool IsQualitySettingsLocked() const { return m_bQualityLocked; }

protected:
    /// The program parameters are `countA` settings and then the B twins of the first `countB` of them.
    VXEffect(HostCallback host, int countA, int countB);

    // For the product's constructor.

    void SetParamDefault(int id, float value);
    /// Declares an option and reads its stored value. `key` must outlive the effect.
    void InitPersistentParam(int id, const char* key, float defaultValue);
    void InitTransientParam(int id, const char* key, float defaultValue);
    /// Runs `Init`, fills the programs, applies the current one and the stored options and starts the worker.
    /// An exception passes, so that no half-built effect is handed out.
    void FinishConstruction();
    /// For `GetFactoryPresets`: fills the next program, or the next record of the factory bank.
    void AddPreset(const VXPreset& preset, bool toFactoryBank) {
        m_programs.AddPreset(preset, toFactoryBank);
    }

    /// For the product's destructor: stops the worker, runs `Cleanup` and deletes the editor.
    void ShutDown();
    bool IsBeingDestroyed() const { return m_bBeingDestroyed; }

    // For the product's audio call.

    /// Notes the time and the length of the call.
    void NoteProcessCall(int frames);
    void UpdateDawTimeFromProcess();
    /// Seconds.
    double GetDawTime() const { return m_fDawTime; }
    /// Corrects a program parameter with no notice and no undo step, unless it is no longer `expected`.
    void ReplaceParamSilently(int id, float expected, float value);
    /// The changes made while the answer lives are undone together. Unlike a gesture it is for any thread.
    ProgramStore::Step JoinIntoOneUndoStep() { return ProgramStore::Step(m_programs); }
    void RegisterProcessBlockSizeToReduceLatency(const float* const* buffers, int frames);

    // For the product's `ApplyQualityModeSettings` and hooks; T is float or double.

    template <class T>
    void UpdateFFTSettings(FftFilter<T>& filter);
    template <class T>
    void SetLatencyFromFilter(FftFilter<T>& filter);
    template <class T>
    void ApplyDitherModeToFilter(FftFilter<T>& filter);

    // What a product supplies.

    /// After every `setParameter`, on its thread, whether or not the value changed.
    virtual void ParameterChanged(int id) = 0;
    virtual bool IsUndoableParameter(int /*id*/) const { return true; }
    /// Builds the processing objects and the editor.
    virtual void Init() {}
    /// Adds the presets with `AddPreset` and answers their number.
    virtual int GetFactoryPresets() { return 0; }
    virtual void OnSetupHook() {}
    virtual void ResetForNewSession();
    virtual void Cleanup() {}
    virtual void IdleHook() {}
    /// Rebuilds the FFT objects for `GetQualityState`, under the quality lock.
    virtual void ApplyQualityModeSettings() {}
    virtual void BlockSizeChangedHook() {}
    virtual void DitherModeChangedHook() {}
    virtual void IdleAfterPlaybackHook() {}

    // Set by the product no later than in `Init`.
    bool m_bCopyFirstProgram = false;  ///< user programs start as program 0 instead of the defaults
    bool m_bQualityModesEnabled = false;
    /// This one may also change later: the idle threads read it.
    std::atomic<EHostId> m_hostId{VX_GetHostId()};

    CTimeTracker m_processTime;  ///< the product's audio call times itself here

private:
    bool IsProgramParam(int id) const { return id >= 0 && id < numParams; }

    template <class... Arguments>
    void Notify(void (EffectObserver::*notice)(Arguments...), Arguments... arguments) {
        if (EffectObserver* observer = m_pObserver) {
            (observer->*notice)(arguments...);
        }
    }

    /// Lets the product and then the observer hear of a value that is in place.
    void React(int id, float previous);
    /// The same for a parameter that did not come through `setParameter`.
    void Announce(int id);
    void TellHost(int id);
    void AnnounceAll(const OptionTable& options);
    void StepProgram(int distance);
    void AnnounceProgramName();
    void Replay(std::vector<int> (ProgramStore::*replay)());

    void TakeWorkerTurn();
    void DeleteEditor();

    void FollowQualityParameter(int id);
    /// Takes a choice into the state and its parameter; false when it changes nothing.
    bool TakeQualityChoice(QualityChoice choice, int step);
    /// Unless another thread is rebuilding the FFT objects: then the idle runs it afterwards.
    void RunDitherModeHook();
    void Choose(QualityChoice choice, int step);
    bool IsRatingAllowed(int rating) const;
    void RunQualityIdle(uint32_t now);
    bool IsLatencyFixedByHost() const;
    void ReportLatency(int latency);

    OutOfMemoryScope m_outOfMemory;
    const int m_nCountB;
    ProgramStore m_programs;
    OptionTable m_persistent{kFirstPersistentParam};
    OptionTable m_transient{kFirstTransientParam};
    std::atomic<bool> m_bUndoRedoHeld{false};  // written by the window's thread

    std::atomic<EffectObserver*> m_pObserver{nullptr};  // written by the editor
    std::atomic<void*> m_pCustomUI{nullptr};            // written by the host adapter
    std::atomic<bool> m_bBeingDestroyed{false};         // written by the destructor

    // Written by the audio thread.
    std::atomic<double> m_fDawTime{0.0};
    std::atomic<bool> m_bAudioPlaying{false};
    std::atomic<uint32_t> m_nLastProcessTick{0};
    std::atomic<int> m_nLastBlockLength{0};

    // Each flag is claimed by the one thread that is inside its operation.
    std::atomic<bool> m_bInIdle{false};
    std::atomic<bool> m_bInResume{false};
    std::atomic<bool> m_bInIoChange{false};
    std::atomic<bool> m_bInRebuild{false};
    std::atomic<bool> m_bQualityLocked{false};

    // Written by the thread that is inside `fxIdle`.
    std::atomic<uint32_t> m_nLastIdleTick{0};
    std::optional<uint32_t> m_lastLinkedCheck;
    bool m_bAfterPlaybackDone = false;

    QualityState m_quality;
    std::optional<RandomAutomation> m_automation;
    IdleWorker m_worker;
};

inline void RefreshAllParameters(VXEffect* effect) {
    effect->RefreshAllParameters();
}

/// Tells the host of a program parameter again.
inline void ForceHostUpdateParameter(VXEffect* effect, int id) {
    effect->SetParamAndNotify(id, effect->GetParamById(id));
}
