#pragma once

#include <sndfile.h>

#include <filesystem>
#include <string>
#include <vector>

struct Sound {
    std::vector<std::vector<float>> channels;
    int sampleRate = 48000;
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
};

/// Different noise on each channel.
Sound NoiseSound(int channels, int frames);

/// Bytes of no format, the same every time, to damage a file with.
std::string RandomBytes(size_t count);

/// These throw when they fail.
void WriteSound(const std::filesystem::path& path, const Sound& sound, int repeats = 1);
Sound ReadSound(const std::filesystem::path& path);
