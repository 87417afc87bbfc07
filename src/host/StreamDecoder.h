#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/AudioSource.h"

/// A compressed sound file read through its codec's own library, which goes on after damage at the next
/// frame that decodes. Each kind has its own `Open...` function, which answers nothing for a file that the
/// library cannot take; to read from the start again, open it again.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;

    virtual AudioFormat Format() const = 0;
    /// The frames that the stream's own header declares, where it does (a FLAC stream's total, an MP3 info
    /// frame's count, an Ogg stream's last granule position). The stream may hold more or fewer; it is read
    /// to its real end either way.
    virtual std::optional<int64_t> Declared() const = 0;
    /// The stream shows that its end is missing, but not how much of it: an Ogg stream without its last page.
    virtual bool EndMissing() const { return false; }

    /// Fills `samples` with whole interleaved frames and answers how many: all that fit, until the end.
    /// Frames that damage made unreadable come out as silence where the stream tells how many they were, and
    /// are left out where it does not.
    virtual int64_t Read(std::span<float> samples) = 0;

    /// So far: the frames given as silence in place of damaged ones.
    virtual int64_t SilencedFrames() const = 0;
    /// So far: whether damage lost frames that the stream does not count.
    virtual bool LostUncounted() const = 0;
};
