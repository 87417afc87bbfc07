#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

#include "host/AudioSource.h"

/// A sound file as a source. One that is empty, damaged or cut short is a Failure, at the latest when the
/// reading gets there.
class SoundFileReader final : public AudioSource {
public:
    explicit SoundFileReader(std::string path);

    AudioFormat Format() const override { return {m_info.samplerate, m_info.channels}; }
    std::optional<int64_t> Length() const override;
    std::span<float> Read(std::span<float> buffer) override;
    void Rewind() override;

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    const std::string m_path;
    SF_INFO m_info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> m_pFile;
    int64_t m_nPosition = 0;
};
