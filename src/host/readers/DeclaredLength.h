#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/readers/ByteInput.h"

/// What a sound file's container declares of its sound, read from its header as it stands and not from a
/// decoder's view of it. A damaged header answers nothing or what it says, after reading a few bytes of each
/// of at most a few thousand chunks. A pipe keeps what is read, for the decoder that comes after; the walk
/// stops at the sound where it has what it needs, so that it does not wait for a pipe's sound.
struct DeclaredSound {
    /// The field of the header that tells where the sound ends, by which the sound-file library ends it.
    struct SizeField {
        uint64_t offset;  ///< of the field
        int bytes;        ///< 4 or 8
        bool bigEndian;
        uint64_t from;           ///< the offset from which the size counts
        uint64_t end;            ///< of the sound, as the field tells it
        bool isUnknown;          ///< a streaming writer left it so
        bool isMisread = false;  ///< the library takes it for a size of less than nothing

        /// The field's bytes for a size that reaches the end of an input of `length` bytes, or as near as the
        /// field can say.
        std::array<uint8_t, 8> ToTheEnd(uint64_t length) const;
    };

    /// A WAV or W64 file's data size (RF64's from its ds64 chunk) over its block align, or its fact chunk's
    /// count where frames differ in size; an AIFF file's frame count; an AU file's data size; a CAF file's
    /// packet table, else its data size. Nothing for other containers, for a header that does not say, or
    /// for a length that a streaming writer left unknown.
    std::optional<int64_t> frames;
    /// Where the header tells it.
    std::optional<SizeField> size;
    /// The container is one of those above, whose header comes before its sound, so that a decoder of a pipe
    /// can begin before the sound has come.
    bool isKnownContainer = false;
    /// The end of what was read of the header, or the start of the sound where that lies further on.
    uint64_t headerEnd = 0;
    /// The header tells of samples that all take the same room, uncompressed or of a fixed size, whose end a
    /// decoder finds by reading on until the sound ends.
    bool isFixedSize = false;
};

DeclaredSound ReadDeclaredSound(ByteInput& input);
