#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/AudioSource.h"

/// What the reader makes of some bytes when it reads them to their end, as `render` does: the frames, by
/// their count and a digest of their bits, and the line that the reading ends with, or the one line that
/// says why it cannot read them.
struct Outcome {
    AudioFormat format;
    uint64_t samples = 0;
    uint64_t digest = 0;
    std::string shortfall;
    std::string failure;

    bool operator==(const Outcome&) const = default;
    /// For a report, on one line.
    std::string Describe() const;
};

/// The bytes read as a plain file.
Outcome ReadAsFile(std::span<const uint8_t> bytes);
/// The bytes read from a pipe, which another thread writes them to.
Outcome ReadAsPipe(std::span<const uint8_t> bytes);
