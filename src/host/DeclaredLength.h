#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The frames that an uncompressed sound file's container declares, read from its header as it stands and
/// not from a decoder's view of it: a WAV file's data size (RF64's from its ds64 chunk), a W64 file's data
/// chunk, an AIFF file's frame count, an AU file's data size, a CAF file's data or packet table. Nothing for
/// other containers, for a header that does not say, or for a size that a streaming writer left unknown.
/// Only for a plain file, since it reads the header again (a pipe would lose those bytes). A file that
/// cannot be read declares nothing.
std::optional<int64_t> DeclaredFrames(const std::string& path);
