#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "host/HostProcess.h"

/// The values of a file that `--save` wrote, by key. It is read here without the product's parser, and is
/// empty when the file is missing.
inline std::map<std::string, float> ReadSavedChunk(const std::filesystem::path& path) {
    constexpr size_t kFirstEntry = 60;
    const std::string record = ReadBytes(path);
    std::map<std::string, float> values;
    for (size_t at = kFirstEntry; at < record.size();) {
        const std::string name = record.c_str() + at;
        at += (name.size() / 4 + 1) * 4;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits = bits << 8 | static_cast<uint8_t>(record.at(at++));
        }
        values[name.substr(2)] = std::bit_cast<float>(bits);
    }
    return values;
}
