#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// A FLAC file, read to its real end whatever total its header gives. Its frames carry their place, so
/// the codec gives a damaged or missing one as silence of its length, and the rest keeps its time. Each frame
/// sounds at the depth that it was coded in.
std::unique_ptr<SoundDecoder> OpenFlac(ByteInput& input);
