#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "sdk/AEffEditor.h"
#include "sdk/HostCallback.h"

/// The base of an effect: audio, parameters, programs and an editor. Texts are written into the caller's
/// buffer, cut to fit and terminated.
class AudioEffect {
public:
    AudioEffect(HostCallback host, int programCount, int parameterCount);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    float getSampleRate() const { return sampleRate; }

    /// One buffer for each channel. An output buffer may be an input buffer.
    virtual void processReplacing(float** inputs, float** outputs, int frames) = 0;
    /// As `processReplacing`, but adds to what the outputs hold.
    virtual void process(float** /*inputs*/, float** /*outputs*/, int /*frames*/) {}

    virtual void setParameter(int /*index*/, float /*value*/) {}
    virtual float getParameter(int /*index*/) const { return 0.0f; }
    /// Sets a parameter and tells the host.
    virtual void setParameterAutomated(int index, float value);
    /// Whether the host may be told about this parameter.
    virtual bool IsParameterIndexInRange(int /*index*/) const { return true; }
    virtual void getParameterName(int /*index*/, std::span<char> /*text*/) const {}
    virtual void getParameterLabel(int /*index*/, std::span<char> /*text*/) const {}
    virtual void getParameterDisplay(int /*index*/, std::span<char> /*text*/) const {}

    virtual int getProgram() const { return curProgram; }
    virtual void setProgram(int index) { curProgram = index; }
    virtual void setProgramName(std::string_view /*name*/) {}
    virtual void getProgramName(std::span<char> /*name*/) const {}

    virtual void setInitialDelay(int frames) { m_record.initialDelay = frames; }
    virtual AEffect* getAeffect() { return &m_record; }

    /// The effect owns its editor from here on.
    void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor.get(); }

    void masterIdle() { AskHost(HostRequest::Idle); }

protected:
    void canProcessReplacing(bool can) { SetFlag(AEffect::kCanReplace, can); }
    void isSynth(bool synth) { SetFlag(AEffect::kIsSynth, synth); }
    void setNumInputs(int count) { m_record.numInputs = count; }
    void setNumOutputs(int count) { m_record.numOutputs = count; }
    void setUniqueId(int32_t id) { m_record.uniqueId = id; }

    /// `value` as a decimal number of at most `maxLength` characters.
    static void FloatToText(float value, std::span<char> text, int maxLength);

    /// Answers 0 without a host.
    intptr_t AskHost(HostRequest request, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr,
                     float opt = 0.0f);

    const HostCallback audioMaster;
    const int numPrograms;
    const int numParams;
    std::atomic<float> sampleRate{44100.0f};  // written by the host, from any thread
    std::atomic<int> curProgram{0};           // written by whoever changes the program
    std::unique_ptr<AEffEditor> editor;

private:
    void SetFlag(int32_t flag, bool on);

    AEffect m_record;
};

struct MidiEvent {
    std::array<uint8_t, 3> bytes{};
};

/// An effect that also talks to its host about edits, time and itself.
class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    /// Bracket one gesture of the user. True when the host took the notice.
    virtual bool beginEdit(int index);
    virtual bool endEdit(int index);

    virtual bool getProgramNameIndexed(int /*category*/, int /*index*/, std::span<char> /*name*/) const {
        return false;
    }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }

    virtual bool ioChanged();
    virtual bool updateDisplay();
    virtual bool sizeWindow(int width, int height);
    /// 1 when the host has the named capability.
    virtual int canHostDo(const char* capability);
    /// Null when the host does not answer. `filter` holds the wanted VstTimeInfo flags.
    virtual const VstTimeInfo* getTimeInfo(int32_t filter);

    virtual int processEvents(std::span<const MidiEvent> /*events*/) { return 0; }

    virtual bool getEffectName(std::span<char> /*text*/) const { return false; }
    virtual bool getVendorString(std::span<char> /*text*/) const { return false; }
    virtual bool getProductString(std::span<char> /*text*/) const { return false; }
    virtual int getVendorVersion() const { return 0; }
    virtual int getPlugCategory() const { return 0; }
    virtual intptr_t vendorSpecific(int32_t /*index*/, intptr_t /*value*/, void* /*pointer*/, float /*opt*/) {
        return 0;
    }

    virtual int fxIdle() { return 0; }
};
