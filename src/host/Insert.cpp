#include "host/Insert.h"

#include <algorithm>

#include "host/Failure.h"
#include "host/Settings.h"

Insert::Insert(const PlugInLibrary& library, const AudioFormat& input, const Options& options,
               const std::string& inputName)
    : m_pProcess(library.Group().CreateProcess(
          library.FindType(options.format, input.channels, options.blockFrames > 0, inputName),
          input.sampleRate)),
      m_nBlockFrames(options.blockFrames) {
    if (!m_pProcess) {
        throw Failure("the plug-in cannot make a process");
    }
    m_channels.resize(std::max(m_pProcess->InputCount(), m_pProcess->OutputCount()));
    m_block.resize(m_channels.size());

    // Also without a window: the plug-in makes its effect when it is first asked for its view.
    m_pProcess->GetViewRect(&m_viewRect);
    if (!options.loadPath.empty()) {
        LoadSettings(*m_pProcess, options.loadPath);
    }
    if (!options.assignments.empty()) {
        ChangeSettings(*m_pProcess, options.assignments);
    }
}

std::span<float> Insert::Run(std::span<const float> input) {
    const size_t inputs = m_pProcess->InputCount();
    const size_t outputs = m_pProcess->OutputCount();
    const auto frames = static_cast<int>(input.size() / inputs);

    for (std::vector<float>& channel : m_channels) {
        channel.resize(frames);
    }
    for (size_t i = 0; i < input.size(); ++i) {
        m_channels[i % inputs][i / inputs] = input[i];
    }

    if (m_nBlockFrames > 0) {
        RunRealTime(dynamic_cast<CEffectProcessRTAS&>(*m_pProcess), frames);
    } else {
        RunOffline(dynamic_cast<CEffectProcessAS&>(*m_pProcess), frames);
    }

    m_output.resize(frames * outputs);
    for (size_t i = 0; i < m_output.size(); ++i) {
        m_output[i] = m_channels[i % outputs][i / outputs];
    }
    return m_output;
}

void Insert::RunOffline(CEffectProcessAS& process, int frames) {
    std::vector<AudioConnection> inputs;
    inputs.reserve(m_channels.size());
    for (std::vector<float>& channel : m_channels) {
        inputs.push_back({channel.data(), frames});
    }
    std::vector<AudioConnection> outputs = inputs;
    process.Connect(std::span(inputs).first(process.InputCount()), outputs);
    const int rendered = process.ProcessAudio();
    process.Connect({}, {});
    if (rendered != frames) {
        throw Failure("the plug-in did not render");
    }
}

void Insert::RunRealTime(CEffectProcessRTAS& process, int frames) {
    for (int start = 0; start < frames; start += m_nBlockFrames) {
        const int length = std::min(m_nBlockFrames, frames - start);
        std::ranges::transform(m_channels, m_block.begin(),
                               [start](std::vector<float>& channel) { return &channel[start]; });
        process.Render(m_block.data(), m_block.data(), length, m_nPosition);
        m_nPosition += length;
    }
}
