#include "host/SoundFiles.h"

#include <sndfile.hh>

#include <random>
#include <stdexcept>

#include "support/Signals.h"

Sound NoiseSound(int channels, int frames) {
    Sound sound;
    for (int channel = 0; channel < channels; ++channel) {
        sound.channels.push_back(signals::WhiteNoise(frames, channel + 1, 0.2));
    }
    return sound;
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(7);
    std::string junk(count, '\0');
    for (char& byte : junk) {
        byte = static_cast<char>(random());
    }
    return junk;
}

void WriteSound(const std::filesystem::path& path, const Sound& sound, int repeats) {
    const size_t channels = sound.channels.size();
    SndfileHandle file(path, SFM_WRITE, sound.format, static_cast<int>(channels), sound.sampleRate);
    std::vector<float> samples(channels * sound.channels[0].size());
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = sound.channels[i % channels][i / channels];
    }
    for (int i = 0; i < repeats; ++i) {
        if (file.error() || file.write(samples.data(), std::ssize(samples)) != std::ssize(samples)) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }
}

Sound ReadSound(const std::filesystem::path& path) {
    SndfileHandle file(path);
    std::vector<float> samples(file.frames() * file.channels());
    if (file.error() || file.read(samples.data(), std::ssize(samples)) != std::ssize(samples)) {
        throw std::runtime_error("cannot read " + path.string());
    }
    Sound sound{std::vector<std::vector<float>>(file.channels()), file.samplerate(), file.format()};
    for (size_t i = 0; i < samples.size(); ++i) {
        sound.channels[i % file.channels()].push_back(samples[i]);
    }
    return sound;
}
