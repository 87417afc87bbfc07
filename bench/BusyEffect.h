#pragma once

#include <array>
#include <vector>

#include "Tarvel/Tarvel.h"
#include "support/Signals.h"

inline constexpr float kRate = 48000;
inline constexpr int kBlockFrames = 512;

struct Buffers {
    explicit Buffers(double amplitude)
        : left(signals::WhiteNoise(kBlockFrames, 1, amplitude)),
          right(signals::WhiteNoise(kBlockFrames, 2, amplitude)) {}

    std::vector<float> left;
    std::vector<float> right;
    std::array<float, kBlockFrames> outLeft{};
    std::array<float, kBlockFrames> outRight{};
};

/// Ten bands, ITD and fill, with every glide at rest.
struct BusyEffect : Buffers {
    BusyEffect(double amplitude, bool dynamics) : Buffers(amplitude) {
        using enum ParamId;
        effect.setSampleRate(kRate);
        for (const ParameterInfo& setting : kSettings) {
            effect.Set(setting.id, setting.defaultValue);
        }
        effect.Set(IidFocusLower, 0.3f);
        effect.Set(DynamicsSpeed, 1);
        effect.SetParamBool(ItdEnabled, true);
        effect.SetParamBool(ItdFill, true);
        effect.SetParamBool(Dynamics, dynamics);
        for (int block = 0; block < 256; ++block) {
            Play(kBlockFrames);
        }
    }

    void Play(int frames) {
        float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        effect.processReplacing(inputs, outputs, frames);
    }

    ATarvel effect{nullptr};
};
