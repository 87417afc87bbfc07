#pragma once

#include <vector>

#include "host/AudioSource.h"

/// Four bars of synthesised music that loop without a seam. The image is narrow and the spectrum full, so
/// that widening is easy to hear and to see.
class DemoLoop final : public AudioSource {
public:
    DemoLoop();

    std::string Name() const override { return "the built-in loop"; }
    AudioFormat Format() const override;
    std::optional<int64_t> Length() const override;
    std::span<float> Read(std::span<float> buffer) override;
    void Rewind() override { m_nNext = 0; }

private:
    std::vector<float> m_samples;
    size_t m_nNext = 0;
};
