#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sdk/EffectGroup.h"
#include "sdk/EffectProcess.h"

class ATarvel;

/// Audio, one vector for each channel.
using Channels = std::vector<std::vector<float>>;

/// One process of the plug-in as a host holds it. It reaches the plug-in only through what a library hands a
/// host, so it serves a library that the test loads as well as the one that it links.
class HostedProcess {
public:
    /// Asks for the view's size and for the view, as a host does first. That makes the effect.
    HostedProcess(CEffectGroup& group, const CEffectType& type, int sampleRate);

    /// The first type with these stems.
    static const CEffectType& FindType(const CEffectGroup& group, StemFormat input, StemFormat output,
                                       bool realTime);

    CEffectProcess& Process() const { return *m_pProcess; }
    int Inputs() const { return m_pProcess->InputCount(); }
    int Outputs() const { return m_pProcess->OutputCount(); }
    /// As many channels as the process has inputs or outputs, whichever are more.
    Channels MakeChannels(int frames) const;

    /// One real-time block from `offset` of each channel, or one offline pass when the process is offline.
    /// In place when `output` is `input`.
    void Render(Channels& input, Channels& output, int offset, int frames, uint32_t position = 0) const;

    std::vector<uint8_t> SaveChunk() const;
    PlugInResult LoadChunk(std::span<const uint8_t> record) const;

private:
    std::unique_ptr<CEffectProcess> m_pProcess;
};

/// The "Program" chunk of `process` with each value replaced by what `change` makes of its index and value.
std::vector<uint8_t> ChangedChunk(const HostedProcess& process,
                                  const std::function<float(int index, float value)>& change);

/// The effect behind a process of the linked library.
ATarvel& EffectOf(const HostedProcess& process);
