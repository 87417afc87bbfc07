#include "host_adapter/TemplateNoUIProcessRTAS.h"

#include <algorithm>
#include <atomic>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "host_adapter/DebugLog.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kQueriesPerLogLine = 51;

std::atomic<uint32_t> g_nPositionQueries{0};  // counted by every insert

}  // namespace

std::unique_ptr<CEffectProcess> CreateTemplateNoUIProcessRTAS() {
    return Guarded([] { return std::make_unique<CTemplateNoUIProcessRTAS>(); });
}

void CTemplateNoUIProcessRTAS::EffectInit() {
    DebugLog("CTemplateNoUIProcessRTAS::EffectInit");
    DebugLog("CTemplateNoUIProcessRTAS::EffectInit not using EffectProcessMidi");
}

void CTemplateNoUIProcessRTAS::RenderAudio(float** inputs, float** outputs, int frames) {
    ITemplateCustomUI* customUI = PrepareRender();
    if (!customUI) {
        return;
    }
    ChannelBuffers buffers;
    for (int channel = 0; channel < std::min(OutputCount(), ChannelBuffers::kMaxChannels); ++channel) {
        buffers.inputs[channel] = inputs[std::min(channel, InputCount() - 1)];
        buffers.outputs[channel] = outputs[channel];
    }
    m_router.Process(*customUI, buffers, frames);
}

PlugInResult CTemplateNoUIProcessRTAS::GetLatency(int32_t* frames) {
    const ITemplateCustomUI* customUI = CustomUI();
    if (!customUI || !frames) {
        return PlugInResult::NoLatency;
    }
    *frames = customUI->GetLatency();
    return PlugInResult::Ok;
}

double CTemplateNoUIProcessRTAS::GetSamplePos() const {
    const uint32_t word = TransportPosition();
    const uint32_t position = word == kNoPosition ? 0 : word;
    if (m_bLogsPosition && ++g_nPositionQueries % kQueriesPerLogLine == 0) {
        DebugLogFormat("CTemplateNoUIProcessRTAS::GetSamplePos fSamplePos = %u\n", position);
    }
    return position;
}
