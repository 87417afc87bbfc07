#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// What the first frame of an MPEG layer 3 stream tells, where encoders put a tag in it in place of sound:
/// how many frames of sound follow it, and the encoder's delay and padding, the samples that the encoding
/// adds before and after the sound.
struct MpegInfoFrame {
    /// As the tag claims, where it does.
    std::optional<uint32_t> frames;
    struct Gap {
        int delay = 0;    ///< samples, 0 to 4095
        int padding = 0;  ///< samples, 0 to 4095
    };
    /// Where the encoder's own tag follows.
    std::optional<Gap> gap;
    /// It is known for an info frame by its own bytes: the encoder's tag, where there is one, holds its
    /// check, so that damage after it cannot make it junk.
    bool standsAlone = false;
};

/// Nothing where the whole frame `frame` holds no tag where encoders put one: right after the side
/// information, whether or not the frame has a check.
std::optional<MpegInfoFrame> ReadInfoFrame(std::span<const uint8_t> frame, bool isMpeg1, bool isMono);

/// The check that an encoder's tag holds of the frame's bytes before it: CRC-16 of the polynomial 0x8005, its
/// bits reflected, from 0.
uint16_t EncoderTagCrc(std::span<const uint8_t> bytes);
