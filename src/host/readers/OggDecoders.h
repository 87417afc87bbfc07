#pragma once

#include <memory>

#include "host/readers/ByteInput.h"
#include "host/readers/SoundDecoder.h"

/// The two codecs of the Ogg container, read as a stream from start to end as the usual decoders read it:
/// the library neither scans nor bisects the file, so that one whose end is cut off still opens.
///
/// Frames of a damaged page are left out, as the usual decoders leave them out, and `LostUncounted` tells of
/// them: from the library's report of a hole, or from the pages themselves, since a library does not always
/// report one (the pages are looked over a little ahead of the sound, so it may tell a little early). It
/// tells too of a last page whose granule position is damaged to lie before the page before it, which the
/// libraries take as the end as far back as that page's start; and of reading that fails, or of a link that
/// cannot be decoded, either of which ends the reading.
///
/// `Declared` is the last page's granule position, less Opus's pre-skip, where that page is whole and marks
/// the end; where the file's last whole page does not, `EndMissing`. A chained or multiplexed file declares
/// nothing, and is read as long as its links have the first one's channels and rate.
///
/// Opus is read at 48 kHz, whatever rate the sound had before it was encoded.
std::unique_ptr<SoundDecoder> OpenOgg(ByteInput& input);
