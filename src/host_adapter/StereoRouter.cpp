#include "host_adapter/StereoRouter.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

void StereoRouter::Process(ITemplateCustomUI& effect, ChannelBuffers buffers, int frames) {
    // These first: one may borrow the first channel's input, which the effect overwrites when in place.
    for (int channel = kSides; channel < ChannelBuffers::kMaxChannels; ++channel) {
        if (buffers.outputs[channel] && buffers.outputs[channel] != buffers.inputs[channel]) {
            std::copy_n(buffers.inputs[channel], frames, buffers.outputs[channel]);
        }
    }
    if (!buffers.inputs[1]) {
        buffers.inputs[1] = buffers.inputs[0];
    }

    const bool needsSpare = !buffers.outputs[0] || !buffers.outputs[1];
    do {  // an empty block reaches the effect too
        const int run = needsSpare ? std::min(frames, kSpareFrames) : frames;
        std::array outputs = buffers.outputs;
        for (int side = 0; side < kSides; ++side) {
            if (!outputs[side]) {
                outputs[side] = m_spareOutputs[side].data();
            }
        }
        effect.Process(buffers.inputs.data(), outputs.data(), run);
        buffers.Advance(run);
        frames -= run;
    } while (frames > 0);
}
