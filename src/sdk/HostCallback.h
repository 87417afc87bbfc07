#pragma once

#include <atomic>
#include <cstdint>

class AudioEffect;

/// What a host sees of an effect.
struct AEffect {
    static constexpr int32_t kHasEditor = 1 << 0;
    static constexpr int32_t kCanReplace = 1 << 1;
    static constexpr int32_t kIsSynth = 1 << 2;

    int32_t flags = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t uniqueId = 0;
    std::atomic<int32_t> initialDelay{0};  ///< latency in frames; written by the effect's idle
    AudioEffect* object = nullptr;
};

/// What an effect can ask of its host.
enum class HostRequest : int32_t {
    Automate = 0,           ///< index: the parameter; opt: its value
    Idle = 3,               ///< lets the host run while the editor holds the thread
    GetTime = 7,            ///< value: the wanted VstTimeInfo flags; answers a VstTimeInfo* or 0
    IoChanged = 13,         ///< the latency may have changed
    SizeWindow = 15,        ///< index: width; value: height; answers 1 when done
    GetVendorString = 32,   ///< pointer: a zeroed buffer of kHostTextSize
    GetProductString = 33,  ///< pointer: a zeroed buffer of kHostTextSize
    GetVendorVersion = 34,
    CanDo = 37,  ///< pointer: the capability's name; answers 1 for yes
    UpdateDisplay = 42,
    BeginEdit = 43,  ///< index: the parameter
    EndEdit = 44,    ///< index: the parameter
};

inline constexpr int kHostTextSize = 256;

/// The host's side of every request. `effect` is null for questions asked before an effect exists.
using HostCallback = intptr_t (*)(AEffect* effect, HostRequest request, int32_t index, intptr_t value,
                                  void* pointer, float opt);

/// The host's transport.
struct VstTimeInfo {
    static constexpr int32_t kPlaying = 0x2;
    static constexpr int32_t kTempoValid = 0x400;
    static constexpr int32_t kTimeSignatureValid = 0x2000;

    double samplePos = 0;   ///< frames
    double sampleRate = 0;  ///< Hz
    double tempo = 0;       ///< beats per minute, with kTempoValid
    int32_t flags = 0;
};
