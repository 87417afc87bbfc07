#pragma once

#include <memory>

#include "host_adapter/TemplateNoUIProcess.h"
#include "platform/DebugOutput.h"

/// The real-time insert. It shows the host no controls.
class CTemplateNoUIProcessRTAS final : public CEffectProcessRTAS, public CTemplateNoUIProcess {
public:
    PlugInResult GetLatency(int32_t* frames) override;

    bool IsPlaying() const override { return TransportPosition() != kNoPosition; }
    double GetSamplePos() const override;

private:
    void EffectInit() override;
    void RenderAudio(float** inputs, float** outputs, int frames) override;

    /// Asked once, so that the audio thread spends nothing on a log that nobody reads.
    const bool m_bLogsPosition = platform::IsDebugOutputOn();
};

/// Null when it cannot be made.
std::unique_ptr<CEffectProcess> CreateTemplateNoUIProcessRTAS();
