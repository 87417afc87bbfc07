#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Helpers/effect/VXEffect.h"
#include "support/FakeClock.h"
#include "support/FreshSettings.h"

/// A small product with two reactions like a real one's: a range that keeps a least width, and two switches
/// of which only one can be on.
class ProbeEffect : public VXEffect {
public:
    enum Param { kLow, kHigh, kSoloLeft, kSoloRight, kGain, kTone, kHalf };
    static constexpr int kOption = kFirstPersistentParam;
    static constexpr int kScratch = kFirstTransientParam;
    static constexpr float kLeastWidth = 0.25f;

    explicit ProbeEffect(HostCallback host = nullptr, bool copyFirstProgram = false)
        : VXEffect(host, kHalf, kHalf) {
        SetParamDefault(kHigh, 1.0f);
        SetParamDefault(kHalf + kHigh, 1.0f);
        InitPersistentParam(kOption, "Option", 0.5f);
        InitTransientParam(kScratch, "Scratch", 0.25f);
        m_bCopyFirstProgram = copyFirstProgram;
        FinishConstruction();
    }
    ~ProbeEffect() override { ShutDown(); }

    using VXEffect::isSynth;
    using VXEffect::NoteProcessCall;
    using VXEffect::ReplaceParamSilently;
    using VXEffect::UpdateDawTimeFromProcess;

    /// Doubles its input.
    void processReplacing(float** inputs, float** outputs, int frames) override {
        framesProcessed += frames;
        for (int channel = 0; channel < 2; ++channel) {
            std::transform(inputs[channel], inputs[channel] + frames, outputs[channel],
                           [](float x) { return 2 * x; });
        }
    }
    int processEvents(std::span<const MidiEvent> events) override {
        notes.insert(notes.end(), events.begin(), events.end());
        return 1;
    }

    std::vector<float> Values() const {
        std::vector<float> values(numParams);
        for (int id = 0; id < numParams; ++id) {
            values[id] = getParameter(id);
        }
        return values;
    }
    std::string Name(int index) const {
        std::array<char, 64> name{};
        getProgramNameIndexed(0, index, name);
        return name.data();
    }

    std::function<void(int id)> onChanged;
    std::function<void()> onCleanup;
    int notUndoable = kNoParam;
    int framesProcessed = 0;
    std::vector<MidiEvent> notes;
    std::atomic<int> idles{0};
    std::atomic<int> reactions{0};

private:
    int GetFactoryPresets() override {
        static constexpr ParamValue kBass[] = {{kHigh, 0.25f}, {kSoloLeft, 1.0f}, {kNoParam}, {kGain, 1.0f}};
        static constexpr ParamValue kTreble[] = {{kLow, 0.75f}, {kSoloRight, 1.0f}, {kGain, 0.5f}};
        AddPreset({"Bass", kBass}, false);
        AddPreset({"Treble", kTreble}, false);
        AddPreset({"Factory treble", kTreble}, true);
        return 2;
    }

    void ParameterChanged(int id) override {
        ++reactions;
        if (onChanged) {
            onChanged(id);
        }
        const float value = getParameter(id);
        if ((id == kSoloLeft || id == kSoloRight) && value != 0.0f) {
            SetParamAndNotify(kSoloLeft + kSoloRight - id, 0.0f);
        } else if (id == kLow && value > 1.0f - kLeastWidth) {
            SetParamAndNotify(kLow, 1.0f - kLeastWidth);
        } else if (id == kLow && getParameter(kHigh) < value + kLeastWidth) {
            SetParamAndNotify(kHigh, value + kLeastWidth);
        }
    }
    bool IsUndoableParameter(int id) const override { return id != notUndoable; }
    void IdleHook() override { ++idles; }
    void Cleanup() override {
        if (onCleanup) {
            onCleanup();
        }
    }
};

/// An editor that is open unless told otherwise, which keeps the worker from idling behind a test's back.
struct ProbeObserver final : EffectObserver {
    bool IsShowing() const override {
        ++timesAsked;
        return showing;
    }
    void OnParameterTouched(int id) override { Log("touched " + std::to_string(id)); }
    void OnParameterSet(int id, float value, float previous) override {
        Log("set " + std::to_string(id) + " " + testing::PrintToString(previous) + ">" +
            testing::PrintToString(value));
    }
    void OnUiStale() override { Log("stale"); }
    void OnUndoStateChanged() override { Log("undo"); }
    void OnProgramNameChanged() override { Log("name"); }
    void OnQualityStateChanged() override { Log("quality"); }
    bool ReleaseViews() override {
        Log("release");
        return canRelease;
    }
    void RestoreViews() override { Log("restore"); }

    void Log(std::string line) { log.push_back(std::move(line)); }

    std::vector<std::string> log;
    bool canRelease = true;
    std::atomic<bool> showing{true};
    mutable std::atomic<int> timesAsked{0};
};

/// The host of a test's effects.
struct ProbeHost {
    ProbeHost() { current = this; }
    ~ProbeHost() { current = nullptr; }

    static intptr_t Callback(AEffect*, HostRequest request, int32_t index, intptr_t, void*, float opt) {
        current->requests.push_back(request);
        if (request == HostRequest::Automate) {
            current->automation.emplace_back(index, opt);
        }
        if (request == HostRequest::GetTime) {
            return current->time ? reinterpret_cast<intptr_t>(&*current->time) : 0;
        }
        return request == HostRequest::CanDo && current->acceptsIoChanges ? 1 : 0;
    }
    long Count(HostRequest request) const { return std::ranges::count(requests, request); }

    static inline ProbeHost* current = nullptr;
    std::vector<HostRequest> requests;
    std::vector<std::pair<int, float>> automation;
    std::optional<VstTimeInfo> time;
    bool acceptsIoChanges = false;
};

struct EffectTest : testing::Test {
    EffectTest() {
        effect.SetObserver(&observer);
        host.requests.clear();
        host.automation.clear();
    }

    FreshSettings settings;
    FakeClock clock;
    ProbeHost host;
    ProbeObserver observer;
    ProbeEffect effect{ProbeHost::Callback};
};
