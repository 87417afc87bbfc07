#include "host/Settings.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "host/Failure.h"
#include "sdk/ChunkDataParser.h"

namespace {

constexpr size_t kLargestRecord = 1 << 20;

std::vector<uint8_t> ReadRecord(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        throw SystemFailure("cannot load " + path);
    }
    std::vector<uint8_t> record(kLargestRecord);
    record.resize(std::fread(record.data(), 1, record.size(), file.get()));
    if (std::ferror(file.get())) {
        throw SystemFailure("cannot load " + path);
    }
    return record;
}

bool GiveRecord(CEffectProcess& process, std::span<const uint8_t> record) {
    return process.SetChunk(process.ChunkKinds().front().id, record) == PlugInResult::Ok;
}

/// Why the plug-in refused a record that was read from a file.
std::string WhyRefused(std::span<const uint8_t> record) {
    if (record.empty()) {
        return "it is empty";
    }
    ChunkDataParser chunk;
    chunk.Read(record);
    return chunk.Entries().empty() ? "it holds no saved settings" : "it is damaged or cut short";
}

void Assign(ChunkDataParser& chunk, const std::string& assignment) {
    const size_t sign = assignment.find('=');
    if (sign == std::string::npos) {
        throw Failure("--set " + assignment + ": expected KEY=VALUE");
    }
    double value = 0;
    const char* end = assignment.data() + assignment.size();
    const auto [stop, error] = std::from_chars(assignment.data() + sign + 1, end, value);
    if (error != std::errc() || stop != end || !(value >= 0 && value <= 1)) {
        throw Failure("--set " + assignment + ": the value must be a number from 0 to 1");
    }
    if (!chunk.ReplaceFloat(assignment.substr(0, sign), static_cast<float>(value))) {
        throw Failure("--set " + assignment + ": unknown key; `list` shows them all");
    }
}

}  // namespace

std::vector<uint8_t> GetSettings(CEffectProcess& process) {
    std::vector<uint8_t> record;
    if (process.SaveChunk(process.ChunkKinds().front(), &record) != PlugInResult::Ok) {
        throw Failure("the plug-in does not give its settings");
    }
    return record;
}

void LoadSettings(CEffectProcess& process, const std::string& path) {
    const std::vector<uint8_t> record = ReadRecord(path);
    if (!GiveRecord(process, record)) {
        throw Failure("cannot load " + path + ": " + WhyRefused(record));
    }
}

void ChangeSettings(CEffectProcess& process, std::span<const std::string> assignments) {
    std::vector<uint8_t> record = GetSettings(process);
    ChunkDataParser chunk;
    chunk.Read(record);
    for (const std::string& assignment : assignments) {
        Assign(chunk, assignment);
    }
    chunk.Write(record);
    if (!GiveRecord(process, record)) {
        throw Failure("the plug-in refuses the changed settings");
    }
}
