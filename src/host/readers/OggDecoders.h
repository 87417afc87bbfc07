#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// The first Vorbis or Opus stream of an Ogg file, read page by page from start to end as the usual decoders
/// read it, from a plain file and a pipe alike, and on through the links of a chain.
///
/// A page that fails its check is left out with the frames of its packets, as the usual decoders leave them
/// out; the numbers of the pages that follow show the hole, and `LostUncounted` tells of it, as it tells of a
/// packet that cannot be decoded, of a link whose start or end is lost, and of a last page whose granule
/// position lies before that of the page before it. Junk between pages costs nothing and is not told.
///
/// `Declared` adds up each link's length as its pages declare it: its last granule position less where its
/// first page of sound begins, and less Opus's pre-skip. Where the last page seen does not end its stream,
/// `EndMissing`. A link in another format ends the reading, and `LeftOut` tells of it. Links that begin
/// later in the stream's time, as a capture from the middle of a live stream does, lose nothing by it.
///
/// Opus is read at 48 kHz, whatever rate the sound had before it was encoded, with the gain that its header
/// asks for.
std::unique_ptr<SoundDecoder> OpenOgg(ByteInput& input);
