#include "Helpers/effect/VXEffect.h"

#include <array>
#include <vector>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/Guard.h"
#include "Helpers/base/PersistentStorage.h"
#include "Helpers/base/ProcessOptions.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/Clock.h"
#include "sdk/FourCC.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kSettleAfterConstructionMs = 100;
constexpr uint32_t kIdleIntervalMs = 100;
constexpr uint32_t kSlowIdleIntervalMs = 500;
constexpr uint32_t kIdleWorkIntervalMs = 50;
constexpr uint32_t kProcessingStoppedAfterMs = 500;

constexpr int kAccumulatedChannels = 2;
constexpr int kPrimingChannels = 10;
constexpr int kPrimingFrames = 33007;

constexpr int kVendorVersion = 1000;
constexpr int kEffectCategory = 1;

}  // namespace

VXEffect::VXEffect(HostCallback host, int countA, int countB)
    : AudioEffectX(host, kProgramCount, countA + countB),
      m_nCountB(countB),
      m_programs(curProgram, countA, countB) {
    canProcessReplacing(true);
    if (CPersistentStorage::QueryMakerInt("LimitFramerate", 0) != 0) {
        g_nFrameIntervalMs = kLimitedFrameIntervalMs;
    }
}

void VXEffect::FinishConstruction() {
    Init();
    m_programs.ResetShadow();
    GetFactoryPresets();
    m_programs.FillUserPrograms(m_bCopyFirstProgram);
    OnSetupHook();

    for (int id = 0; id < numParams; ++id) {
        setParameter(id, getParameter(id));
    }
    AnnounceAll(m_persistent);
    ResetForNewSession();

    m_worker.Start([this] { TakeWorkerTurn(); });
    platform::SleepMs(kSettleAfterConstructionMs);
}

void VXEffect::ResetForNewSession() {
    ClearUndos();
    if (m_bQualityModesEnabled) {
        m_quality.fftSize = m_quality.hop = m_quality.fftFlag = QualityState::kUnset;
    }
}

void VXEffect::ShutDown() {
    m_bBeingDestroyed = true;
    m_worker.Stop();
    Guarded([&] { Cleanup(); });
    DeleteEditor();
}

VXEffect::~VXEffect() {
    // A product whose constructor failed has not come through ShutDown.
    m_worker.Stop();
    DeleteEditor();
}

void VXEffect::DeleteEditor() {
    // Not left to the base: a closing editor still calls its effect.
    SetObserver(nullptr);
    setEditor(nullptr);
}

void VXEffect::TakeWorkerTurn() {
    const EffectObserver* observer = m_pObserver;
    if (!observer || !observer->IsShowing()) {
        RequestIdle(IdleCaller::Worker);
    }
}

void VXEffect::RequestIdle(IdleCaller caller) {
    const uint32_t interval = caller == IdleCaller::Slow ? kSlowIdleIntervalMs : kIdleIntervalMs;
    const uint32_t last = m_nLastIdleTick;
    const uint32_t now = platform::TickCount();
    if (now < last || now - last > interval) {
        fxIdle();
    }
}

int VXEffect::fxIdle() {
    const FlagClaim inIdle(m_bInIdle);
    if (!inIdle || m_bBeingDestroyed) {
        return 0;
    }
    Guarded([&] { IdleHook(); });

    const uint32_t now = platform::TickCount();
    if (now - m_nLastIdleTick > kIdleWorkIntervalMs || now < m_nLastIdleTick) {
        m_nLastIdleTick = now;
        if (m_bQualityModesEnabled) {
            Guarded([&] { RunQualityIdle(now); });
        }
    }
    return 0;
}

void VXEffect::resume() {
    const FlagClaim inResume(m_bInResume);
    if (!inResume) {
        return;
    }
    Guarded([&] {
        if (m_bQualityModesEnabled) {
            MaybeCheckForChangedLinkedQualitySetting();
            MaybeUpdateQualityModeSettings();
        }
        AudioEffectX::ioChanged();
    });
}

bool VXEffect::ioChanged() {
    if (const FlagClaim inIoChange(m_bInIoChange); inIoChange) {
        Guarded([&] {
            if (m_hostId != EHostId::CubaseVst && canHostDo("acceptIOChanges") == 1) {
                AudioEffectX::ioChanged();
            }
            suspend();
            resume();
        });
    }
    return true;
}

void VXEffect::NoteProcessCall(int frames) {
    m_nLastProcessTick = platform::TickCount();
    m_nLastBlockLength = frames;
}

bool VXEffect::IsProcessingStopped() const {
    // Read before the clock, or an audio call in between would lie in the future.
    const uint32_t last = m_nLastProcessTick;
    return platform::TickCount() - last > kProcessingStoppedAfterMs;
}

void VXEffect::UpdateDawTimeFromProcess() {
    const double previous = m_fDawTime;
    if (const VstTimeInfo* time = getTimeInfo(VstTimeInfo::kPlaying); time && time->sampleRate > 0) {
        m_fDawTime = time->samplePos / time->sampleRate;
    }
    m_bAudioPlaying = m_fDawTime != previous;
}

void VXEffect::process(float** inputs, float** outputs, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        std::array<float*, kAccumulatedChannels> in{inputs[0] + frame, inputs[1] + frame};
        std::array<float*, kAccumulatedChannels> out{outputs[0] + frame, outputs[1] + frame};
        const std::array held{*out[0], *out[1]};
        processReplacing(in.data(), out.data(), 1);
        *out[0] += held[0];
        *out[1] += held[1];
    }
}

void VXEffect::PrimeProcessing() {
    Guarded([&] {
        std::vector<float> silence(kPrimingFrames);
        std::vector<float> scratch(kPrimingFrames);
        std::vector<float*> inputs(kPrimingChannels, silence.data());
        std::vector<float*> outputs(kPrimingChannels, scratch.data());
        processReplacing(inputs.data(), outputs.data(), kPrimingFrames);
    });
}

bool VXEffect::getVendorString(std::span<char> text) const {
    CopyText(text, "Vexmo Audio");
    return true;
}

int VXEffect::getVendorVersion() const {
    return kVendorVersion;
}

int VXEffect::getPlugCategory() const {
    return kEffectCategory;
}

intptr_t VXEffect::vendorSpecific(int32_t index, intptr_t value, void* /*pointer*/, float opt) {
    const bool isWheel = index == FourCC("stCA") && value == FourCC("Whee");
    return isWheel && editor && Guarded([&] { return editor->onWheel(opt); }) ? 1 : 0;
}

void VXEffect::TestHarness(int lowestId, int highestId, int longestIntervalMs) {
    const uint32_t now = platform::TickCount();
    if (!m_automation) {
        m_automation.emplace(now);
    }
    if (const auto change = m_automation->NextChange(now, lowestId, highestId, longestIntervalMs)) {
        SetParamAndNotify(change->id, change->value);
    }
    if ((getAeffect()->flags & AEffect::kIsSynth) != 0) {
        if (const auto note = m_automation->NextNote()) {
            Guarded([&] { processEvents({&*note, 1}); });
        }
    }
}
