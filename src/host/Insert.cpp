#include "host/Insert.h"

#include <algorithm>

#include "host/Failure.h"
#include "host/Settings.h"

namespace {

// Stereo, by far the most common, in one pass that is vectorised.

void Deinterleave(std::span<const float> frames, std::span<float> left, std::span<float> right) {
    const float* from = frames.data();
    float* toLeft = left.data();
    float* toRight = right.data();
#pragma omp simd
    for (size_t frame = 0; frame < left.size(); ++frame) {
        toLeft[frame] = from[2 * frame];
        toRight[frame] = from[2 * frame + 1];
    }
}

void Interleave(std::span<const float> left, std::span<const float> right, std::span<float> frames) {
    const float* fromLeft = left.data();
    const float* fromRight = right.data();
    float* to = frames.data();
#pragma omp simd
    for (size_t frame = 0; frame < left.size(); ++frame) {
        to[2 * frame] = fromLeft[frame];
        to[2 * frame + 1] = fromRight[frame];
    }
}

}  // namespace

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
    m_output.resize(input.size() / m_pProcess->InputCount() * m_pProcess->OutputCount());
    Run(input, m_output);
    return m_output;
}

void Insert::Run(std::span<const float> input, std::span<float> output) {
    const size_t inputs = m_pProcess->InputCount();
    const size_t outputs = m_pProcess->OutputCount();
    const auto frames = static_cast<int>(input.size() / inputs);

    for (std::vector<float>& channel : m_channels) {
        channel.resize(frames);
    }
    if (inputs == 2) {
        Deinterleave(input, m_channels[0], m_channels[1]);
    } else {
        for (size_t channel = 0; channel < inputs; ++channel) {
            const float* from = input.data() + channel;
            for (float& sample : m_channels[channel]) {
                sample = *from;
                from += inputs;
            }
        }
    }

    if (m_nBlockFrames > 0) {
        RunRealTime(dynamic_cast<CEffectProcessRTAS&>(*m_pProcess), frames);
    } else {
        RunOffline(dynamic_cast<CEffectProcessAS&>(*m_pProcess), frames);
    }

    if (outputs == 2) {
        Interleave(m_channels[0], m_channels[1], output);
    } else {
        for (size_t channel = 0; channel < outputs; ++channel) {
            float* to = output.data() + channel;
            for (const float sample : m_channels[channel]) {
                *to = sample;
                to += outputs;
            }
        }
    }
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
