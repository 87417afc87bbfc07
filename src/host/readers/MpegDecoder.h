#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// An MPEG audio file, read to its real end whatever count its info frame gives, past any junk: its frames
/// carry no position, so what damage takes is left out.
std::unique_ptr<SoundDecoder> OpenMpeg(ByteInput& input);
