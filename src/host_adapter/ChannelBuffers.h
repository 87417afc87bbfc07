#pragma once

#include <array>

/// One render's buffers. Those of channels that do not exist are null.
struct ChannelBuffers {
    static constexpr int kMaxChannels = 10;

    std::array<float*, kMaxChannels> inputs{};
    std::array<float*, kMaxChannels> outputs{};

    void Advance(int frames) {
        for (int channel = 0; channel < kMaxChannels; ++channel) {
            inputs[channel] += inputs[channel] ? frames : 0;
            outputs[channel] += outputs[channel] ? frames : 0;
        }
    }
};
