#include "sdk/EffectProcess.h"

#include <cstring>

#include "sdk/ChunkDataParser.h"
#include "sdk/EffectGroup.h"

void CEffectProcess::Attach(CEffectGroup& group, const CEffectType& type, int sampleRate) {
    m_pGroup = &group;
    m_pType = &type;
    m_nSampleRate = sampleRate;
    m_nInputs = ChannelCount(type.Describe().inputStem);
    m_nOutputs = ChannelCount(type.Describe().outputStem);
    EffectInit();
}

CNoResourceView* CEffectProcess::GetView() {
    if (!m_pView) {
        m_pView = CreateNoUIView();
    }
    return m_pView.get();
}

void CEffectProcess::AddChunk(int32_t chunkId, std::string_view name, int32_t version) {
    m_chunkKinds.push_back({chunkId, std::string(name), version});
}

PlugInResult CEffectProcess::GetChunkSize(int32_t /*chunkId*/, int32_t* /*size*/) {
    return PlugInResult::BadArgument;
}

PlugInResult CEffectProcess::GetChunk(int32_t /*chunkId*/, std::span<uint8_t> /*record*/) {
    return PlugInResult::BadArgument;
}

PlugInResult CEffectProcess::SetChunk(int32_t /*chunkId*/, std::span<const uint8_t> /*record*/) {
    return PlugInResult::BadArgument;
}

PlugInResult CEffectProcess::SaveChunk(const ChunkKind& kind, std::vector<uint8_t>* record) {
    SFicPlugInChunk header{.version = kind.version,
                           .manufacturerId = m_pGroup->Describe().manufacturerId,
                           .productId = m_pType->productId,
                           .typeId = m_pType->typeId,
                           .chunkId = kind.id};
    kind.name.copy(header.name.data(), header.name.size() - 1);
    if (const PlugInResult result = GetChunkSize(kind.id, &header.size); result != PlugInResult::Ok) {
        return result;
    }
    record->assign(header.size, 0);
    std::memcpy(record->data(), &header, sizeof header);
    m_bChanged = false;
    return GetChunk(kind.id, *record);
}

void* CEffectProcess::ModuleHandle() {
    static char anchor = 0;
    return &anchor;
}
