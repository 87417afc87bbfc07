#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Tarvel/Tarvel.h"
#include "support/Signals.h"

struct Audio {
    std::vector<float> left;
    std::vector<float> right;

    int Frames() const { return static_cast<int>(left.size()); }
};

inline Audio Centred(const std::vector<float>& samples) {
    return {samples, samples};
}

inline Audio StereoNoise(int frames, uint32_t seed = 1) {
    return {signals::WhiteNoise(frames, 2 * seed), signals::WhiteNoise(frames, 2 * seed + 1)};
}

inline Audio Silence(int frames) {
    return Centred(std::vector<float>(frames));
}

struct Change {
    ParamId id;
    float value;
};

/// An effect at its default settings, and the plumbing to play audio through it. Under a `FakeClock` it is
/// built without waiting.
struct Rig {
    /// The slowest glide takes 100 steps; the bands need a few more to come to rest.
    static constexpr int kSettlingFrames = 110 * kGlideFrames;

    explicit Rig(float sampleRate = 44100, HostCallback host = nullptr) : effect(host) {
        effect.setSampleRate(sampleRate);
        for (const ParameterInfo& setting : kSettings) {
            effect.Set(setting.id, setting.defaultValue);
        }
    }

    void Set(std::initializer_list<Change> changes) {
        for (const auto [id, value] : changes) {
            effect.Set(id, value);
        }
    }

    /// In place.
    Audio Play(Audio audio, int blockLength = 512) {
        for (int done = 0; done < audio.Frames(); done += blockLength) {
            float* buffers[] = {&audio.left[done], &audio.right[done]};
            effect.processReplacing(buffers, buffers, std::min(blockLength, audio.Frames() - done));
        }
        return audio;
    }

    void Settle() { Play(Silence(kSettlingFrames)); }

    std::string Display(int id) const {
        char text[64] = "untouched";
        effect.getParameterDisplay(id, text);
        return text;
    }

    ATarvel effect;
};
