#include "host/readers/OggCodec.h"

#include <algorithm>
#include <string_view>

std::unique_ptr<OggCodec> OggCodecFor(const ogg_packet& first) {
    const std::string_view start(reinterpret_cast<const char*>(first.packet),
                                 static_cast<size_t>(std::clamp<long>(first.bytes, 0, 8)));
    if (start == "OpusHead") {
        return OggOpusCodec(first);
    }
    if (start.substr(0, 7) == "\x01vorbis") {
        return OggVorbisCodec(first);
    }
    return nullptr;
}
