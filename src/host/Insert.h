#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/AudioSource.h"
#include "host/Commands.h"
#include "host/PlugInLibrary.h"
#include "sdk/EffectProcess.h"

/// One process of the plug-in, set up as the options say, that takes and gives interleaved frames.
class Insert {
public:
    /// `options.blockFrames` above 0 chooses the real-time process. A failure names the input `inputName`.
    Insert(const PlugInLibrary& library, const AudioFormat& input, const Options& options,
           const std::string& inputName = "the input");

    CEffectProcess& Process() const { return *m_pProcess; }
    const ERect& ViewRect() const { return m_viewRect; }
    AudioFormat OutputFormat() const { return {m_pProcess->SampleRate(), m_pProcess->OutputCount()}; }

    /// The answer holds until the next call.
    std::span<float> Run(std::span<const float> input);
    /// Into `output`, which holds as many frames as `input`.
    void Run(std::span<const float> input, std::span<float> output);

private:
    void RunOffline(CEffectProcessAS& process, int frames);
    void RunRealTime(CEffectProcessRTAS& process, int frames);

    std::unique_ptr<CEffectProcess> m_pProcess;
    ERect m_viewRect;
    const int m_nBlockFrames;
    uint32_t m_nPosition = 0;

    std::vector<std::vector<float>> m_channels;  ///< processed in place
    std::vector<float*> m_block;
    std::vector<float> m_output;
};
