#pragma once

#include "host/readers/ByteInput.h"

/// The kinds of sound file that have a reader of their own; the sound-file library reads the rest.
enum class SoundKind { Flac, Mpeg, Ogg, Library };

/// Chosen once, by the file's first bytes, and by its name's extension only for MPEG audio, whose frames may
/// begin anywhere after junk.
SoundKind KindOf(ByteInput& input);
