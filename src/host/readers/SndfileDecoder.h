#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// A file of any kind that the sound-file library reads, through that library: the uncompressed containers
/// and the less common kinds. The frames that the container declares are read from its header itself, and a
/// file that holds fewer is read as far as it goes; one whose streaming writer left its length unknown is
/// read to its end. A pipe reads as its file does, and one of uncompressed sound in a container whose header
/// comes first begins before its sound has come.
std::unique_ptr<SoundDecoder> OpenSndfile(ByteInput& input);
