// The settings chunk. Each call has a parser of its own, because hosts make them from any thread.

#include <cmath>
#include <optional>
#include <vector>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Numeric.h"
#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Tarvel.h"
#include "host_adapter/TemplateNoUIProcess.h"
#include "sdk/ChunkDataParser.h"

VX_SOURCE_STAMP();

namespace {

/// Runs `work` on the custom UI. Without an effect, or after an exception, the answer is Failed.
template <class Work>
PlugInResult WithSettings(ITemplateCustomUI* customUI, Work work,
                          std::source_location where = std::source_location::current()) {
    if (!customUI || !customUI->GetEffect()) {
        return PlugInResult::Failed;
    }
    return Guarded([&] { return std::optional(work(*customUI)); }, where).value_or(PlugInResult::Failed);
}

ChunkDataParser CollectParameters(const ITemplateCustomUI& customUI) {
    ChunkDataParser parser;
    for (int id = 0; id < customUI.GetParameterCount(); ++id) {
        parser.Add(ATarvel::GetParameterKey(id), customUI.GetParameterValue(id));
    }
    return parser;
}

/// The values of parameters 0, 1, ..., up to the first that the record does not give.
std::vector<float> ReadParameters(std::span<const uint8_t> record, int count) {
    ChunkDataParser parser;
    parser.Read(record);
    std::vector<float> values;
    for (int id = 0; id < count; ++id) {
        const std::optional<float> value = parser.FindFloat(ATarvel::GetParameterKey(id));
        if (!value || std::isnan(*value)) {
            break;
        }
        values.push_back(Limit(*value, 0.0f, 1.0f));
    }
    return values;
}

PlugInResult ApplyParameters(ITemplateCustomUI& customUI, std::span<const float> values) {
    for (int id = 0; id < std::ssize(values); ++id) {
        customUI.SetParameter(id, values[id]);
    }
    return std::ssize(values) < customUI.GetParameterCount() ? PlugInResult::MissingChunkKey
                                                             : PlugInResult::Ok;
}

}  // namespace

PlugInResult CTemplateNoUIProcess::GetChunkSize(int32_t chunkId, int32_t* size) {
    if (chunkId != kProgramChunk) {
        return CEffectProcess::GetChunkSize(chunkId, size);
    }
    return WithSettings(RequireCustomUI(), [&](const ITemplateCustomUI& customUI) {
        if (m_nChunkSize == 0) {
            m_nChunkSize = static_cast<int32_t>(CollectParameters(customUI).TotalSize());
        }
        *size = m_nChunkSize;
        return PlugInResult::Ok;
    });
}

PlugInResult CTemplateNoUIProcess::GetChunk(int32_t chunkId, std::span<uint8_t> record) {
    if (chunkId != kProgramChunk) {
        return CEffectProcess::GetChunk(chunkId, record);
    }
    return WithSettings(RequireCustomUI(), [&](const ITemplateCustomUI& customUI) {
        return CollectParameters(customUI).Write(record) ? PlugInResult::Ok : PlugInResult::BadArgument;
    });
}

PlugInResult CTemplateNoUIProcess::SetChunk(int32_t chunkId, std::span<const uint8_t> record) {
    if (chunkId != kProgramChunk) {
        return CEffectProcess::SetChunk(chunkId, record);
    }
    return WithSettings(RequireCustomUI(), [&](ITemplateCustomUI& customUI) {
        const std::vector<float> values = ReadParameters(record, customUI.GetParameterCount());
        // What was saved together comes back together, also where one value alone would move another.
        if (auto* tarvel = dynamic_cast<ATarvel*>(customUI.GetEffect())) {
            const FlagClaim asTheyCome = tarvel->TakeSettingsAsTheyCome();
            return ApplyParameters(customUI, values);
        }
        return ApplyParameters(customUI, values);
    });
}
