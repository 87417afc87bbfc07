#pragma once

#include <cstdint>
#include <optional>

#include "host/readers/ByteInput.h"

/// The frames that a sound file's container declares, read from its header as it stands and not from a
/// decoder's view of it: a WAV or W64 file's data size (RF64's from its ds64 chunk) over its block align, or
/// its fact chunk's count where frames differ in size; an AIFF file's frame count; an AU file's data size; a
/// CAF file's packet table, else its data size. Nothing for other containers, for a header that does not
/// say, or for a size that a streaming writer left unknown. A damaged header answers nothing or what it
/// says, after reading a few bytes of each of at most a few thousand chunks. A pipe keeps what is read, for
/// the decoder that comes after.
std::optional<int64_t> DeclaredFrames(ByteInput& input);
