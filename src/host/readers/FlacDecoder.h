#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// A FLAC file, read to its real end whatever total its header gives. Its frames carry their place, so a
/// damaged or missing one becomes silence of its length where the frames after the gap agree on their
/// places, and the rest keeps its time; a place that the frames around it contradict adds none. Each frame
/// sounds at the depth that it was coded in.
std::unique_ptr<SoundDecoder> OpenFlac(ByteInput& input);
