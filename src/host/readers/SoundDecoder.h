#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "host/AudioSource.h"

/// What a sound file declares of itself and what its reading lost, once it has been read to its end.
struct Reckoning {
    /// The frames that the file declares, where it does: a container's data size or count, a FLAC stream's
    /// total, an MP3 info frame's count, the granule positions of an Ogg stream's pages.
    std::optional<int64_t> declared;
    /// The file shows that its end is missing, but not how much of it: an Ogg stream without its last page.
    bool endMissing = false;
    /// Damage was met, whether or not it cost frames.
    bool damaged = false;
    /// Frames given as silence in place of damaged ones, so that what follows keeps its time.
    int64_t silenced = 0;
    /// Damage left out frames that the file gives no count for.
    bool lostUncounted = false;
    /// The file goes on in another format, which is left out: a link of an Ogg chain.
    std::optional<AudioFormat> leftOut;
};

/// Why a sound file cannot be read, in the words that follow "cannot read IN: ", such as "its header is
/// damaged".
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One kind of sound file, decoded from its bytes, from start to end. Each kind has its own `Open...`
/// function, which reads a ByteInput from its start and throws Unreadable where it cannot read it, at the
/// latest when the reading gets there. To read from the start again, open it again.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    /// As the header declares it, which the reader checks.
    virtual AudioFormat Format() const = 0;
    /// The frames that the header declares, where it does before the reading: for progress, which takes a
    /// claim. Nothing where the file declares its length only at its end.
    virtual std::optional<int64_t> Expected() const = 0;
    /// The most frames that the input can hold, where its size bounds them: uncompressed sound in a plain
    /// file.
    virtual std::optional<int64_t> MostFrames() const { return std::nullopt; }

    /// Fills `samples` with whole interleaved frames and answers how many: all that fit, until the end.
    virtual int64_t Read(std::span<float> samples) = 0;
    /// So far; whole once `Read` has come to the end.
    virtual Reckoning Reckon() const = 0;
};
