#pragma once

#include <array>

#include "host_adapter/ChannelBuffers.h"
#include "host_adapter/TemplateCustomUIInterface.h"

/// Fits any channel format to the effect, which takes and gives two channels. A single input feeds both
/// sides, an output that the format lacks is thrown away, and further channels pass unchanged.
class StereoRouter {
public:
    /// There must be a first input. Allocates nothing, whatever the length.
    void Process(ITemplateCustomUI& effect, ChannelBuffers buffers, int frames);

private:
    static constexpr int kSides = 2;
    static constexpr int kSpareFrames = 16384;  ///< a longer block is split

    std::array<std::array<float, kSpareFrames>, kSides> m_spareOutputs{};
};
