#pragma once

#include <atomic>
#include <memory>

#include "host_adapter/TemplateNoUIProcess.h"

/// The offline process. It primes the effect at the start of a pass and gives it idle time after each render.
class CTemplateNoUIProcessAS final : public CTemplateNoUIProcess, public CEffectProcessAS {
public:
    /// Answers 1, and touches nothing, while there is no custom UI.
    int ProcessAudio() override;
    void ResetRender() override;
    void SetViewOrigin(ViewPoint origin) override;

    bool IsPlaying() const override { return m_bPlaying; }
    /// While a block renders, this is its end.
    double GetSamplePos() const override { return m_fRenderedFrames; }

private:
    ChannelBuffers CollectBuffers(int channels) const;
    void RenderBlocks(ITemplateCustomUI& customUI, ChannelBuffers buffers, int frames);
    void FinishConnections(int channels, int frames);

    // Written by the rendering thread.
    std::atomic<bool> m_bPlaying{false};
    std::atomic<double> m_fRenderedFrames{0.0};
};

/// Null when it cannot be made.
std::unique_ptr<CEffectProcess> CreateTemplateNoUIProcessAS();
