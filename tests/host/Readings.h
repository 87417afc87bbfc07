#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/AudioSource.h"

/// What the reader makes of a sound file: every frame, interleaved, and the line that it ends with, or the
/// one line that says why it cannot read it.
struct Reading {
    std::vector<float> samples;
    AudioFormat format;
    std::string shortfall;
    std::string failure;

    size_t Frames() const { return format.channels > 0 ? samples.size() / format.channels : 0; }
    bool operator==(const Reading&) const = default;
};

Reading ReadFile(const std::filesystem::path& path);
/// The same, from a pipe that another thread writes `bytes` to, under the name `name`.
Reading ReadPipe(const std::string& bytes, const std::string& name);
/// The same, from a pipe that holds only the first `head` bytes until the reader has opened. `waited` tells
/// whether the reader waited for the rest to open, which comes after half a minute.
Reading ReadPipe(const std::string& bytes, const std::string& name, size_t head, bool& waited);

/// What a reading too long to keep comes to: how many samples, a hash of them, and its line.
struct Tally {
    size_t samples = 0;
    uint64_t hash = 0;
    AudioFormat format;
    std::string shortfall;
    std::string failure;

    bool operator==(const Tally&) const = default;
};

Tally TallyFile(const std::filesystem::path& path);
Tally TallyPipe(const std::string& bytes, const std::string& name);
