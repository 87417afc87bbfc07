#include "HostedProcess.h"

#include <array>
#include <stdexcept>

#include "Tarvel/Tarvel.h"
#include "host_adapter/TemplateNoUIProcess.h"
#include "sdk/ChunkDataParser.h"

namespace {

constexpr int32_t kProgramChunk = FourCC("vstp");
constexpr int kMostChannels = 8;

}  // namespace

HostedProcess::HostedProcess(CEffectGroup& group, const CEffectType& type, int sampleRate)
    : m_pProcess(group.CreateProcess(type, sampleRate)) {
    if (!m_pProcess) {
        throw std::runtime_error("the plug-in makes no process");
    }
    ERect size;
    m_pProcess->GetViewRect(&size);
    if (!m_pProcess->GetView()) {
        throw std::runtime_error("the plug-in has no view");
    }
}

const CEffectType& HostedProcess::FindType(const CEffectGroup& group, StemFormat input, StemFormat output,
                                           bool realTime) {
    for (const CEffectType& type : group.Types()) {
        if (type.isRealTime == realTime && type.Describe().inputStem == input &&
            type.Describe().outputStem == output) {
            return type;
        }
    }
    throw std::invalid_argument("the plug-in has no such type");
}

Channels HostedProcess::MakeChannels(int frames) const {
    return Channels(std::max(Inputs(), Outputs()), std::vector<float>(frames));
}

void HostedProcess::Render(Channels& input, Channels& output, int offset, int frames,
                           uint32_t position) const {
    // Fixed arrays, because a test may count what the render allocates.
    if (auto* offline = dynamic_cast<CEffectProcessAS*>(m_pProcess.get())) {
        std::array<AudioConnection, kMostChannels> inputs;
        std::array<AudioConnection, kMostChannels> outputs;
        for (int channel = 0; channel < Inputs(); ++channel) {
            inputs.at(channel) = {input[channel].data() + offset, frames};
        }
        for (int channel = 0; channel < Outputs(); ++channel) {
            outputs.at(channel) = {output[channel].data() + offset, 0};
        }
        offline->Connect(std::span(inputs).first(Inputs()), std::span(outputs).first(Outputs()));
        offline->ProcessAudio();
        offline->Connect({}, {});
        return;
    }
    std::array<float*, kMostChannels> inputs{};
    std::array<float*, kMostChannels> outputs{};
    for (int channel = 0; channel < Inputs(); ++channel) {
        inputs.at(channel) = input[channel].data() + offset;
    }
    for (int channel = 0; channel < Outputs(); ++channel) {
        outputs.at(channel) = output[channel].data() + offset;
    }
    dynamic_cast<CEffectProcessRTAS&>(*m_pProcess).Render(inputs.data(), outputs.data(), frames, position);
}

std::vector<uint8_t> HostedProcess::SaveChunk() const {
    std::vector<uint8_t> record;
    if (m_pProcess->SaveChunk(m_pProcess->ChunkKinds().front(), &record) != PlugInResult::Ok) {
        throw std::runtime_error("the plug-in saves no chunk");
    }
    return record;
}

PlugInResult HostedProcess::LoadChunk(std::span<const uint8_t> record) const {
    return m_pProcess->SetChunk(kProgramChunk, record);
}

std::vector<uint8_t> ChangedChunk(const HostedProcess& process,
                                  const std::function<float(int index, float value)>& change) {
    std::vector<uint8_t> record = process.SaveChunk();
    ChunkDataParser parser;
    parser.Read(record);
    ChunkDataParser changed;
    for (int index = 0; const ChunkDataParser::Entry& entry : parser.Entries()) {
        changed.Add(entry.key, change(index++, std::get<float>(entry.value)));
    }
    changed.Write(record);
    return record;
}

ATarvel& EffectOf(const HostedProcess& process) {
    const auto& linked = dynamic_cast<const CTemplateNoUIProcess&>(process.Process());
    return dynamic_cast<ATarvel&>(*linked.CustomUI()->GetEffect());
}
