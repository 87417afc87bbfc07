#include "host_adapter/TemplateNoUIProcessAS.h"

#include <algorithm>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/DebugLog.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kBlockFrames = 2048;

float* BufferOf(const AudioConnection* connection) {
    return connection ? connection->buffer : nullptr;
}

}  // namespace

std::unique_ptr<CEffectProcess> CreateTemplateNoUIProcessAS() {
    return Guarded([] { return std::make_unique<CTemplateNoUIProcessAS>(); });
}

int CTemplateNoUIProcessAS::ProcessAudio() {
    ITemplateCustomUI* customUI = PrepareRender();
    if (!customUI) {
        return 1;
    }
    m_bPlaying = true;
    const int channels = std::min(OutputCount(), ChannelBuffers::kMaxChannels);
    const int frames = InputConnection(0) ? InputConnection(0)->frames : 0;
    if (m_fRenderedFrames == 0.0 && frames > 0) {
        customUI->PrimeEffect();
    }

    DebugLog("CTemplateNoUIProcessAS::ProcessAudio, totalInputSample = ");
    DebugLogFormat("channels = %i", channels);
    RenderBlocks(*customUI, CollectBuffers(channels), frames);

    DebugLog("mCustomUI_p->ASProcessIdle");
    customUI->ASProcessIdle();
    DebugLog("mCustomUI_p->ASProcessIdle DONE");
    m_bPlaying = false;

    FinishConnections(channels, frames);
    DebugLog("CTemplateNoUIProcessAS::ProcessAudio DONE");
    return frames;
}

ChannelBuffers CTemplateNoUIProcessAS::CollectBuffers(int channels) const {
    ChannelBuffers buffers;
    for (int channel = 0; channel < channels; ++channel) {
        buffers.inputs[channel] = BufferOf(InputConnection(InputConnection(channel) ? channel : 0));
        buffers.outputs[channel] = BufferOf(OutputConnection(channel));
    }
    return buffers;
}

void CTemplateNoUIProcessAS::RenderBlocks(ITemplateCustomUI& customUI, ChannelBuffers buffers, int frames) {
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        m_fRenderedFrames += block;
        m_router.Process(customUI, buffers, block);
        buffers.Advance(block);
        frames -= block;
    }
}

void CTemplateNoUIProcessAS::FinishConnections(int channels, int frames) {
    for (int channel = 0; channel < channels; ++channel) {
        DebugLog("Finishing connection process, output channel = ");
        if (AudioConnection* output = OutputConnection(channel)) {
            output->frames = frames;
        }
        DebugLog("Finishing connection process, input channel = ");
        if (AudioConnection* input = InputConnection(channel)) {
            input->frames = 0;
        }
    }
}

void CTemplateNoUIProcessAS::ResetRender() {
    m_fRenderedFrames = 0.0;
    CEffectProcessAS::ResetRender();
}

void CTemplateNoUIProcessAS::SetViewOrigin(ViewPoint origin) {
    CEffectProcess::SetViewOrigin(origin);
    m_childOffset = GetViewOrigin();
}
