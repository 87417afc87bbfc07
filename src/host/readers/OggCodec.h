#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/AudioSource.h"

/// The decoding of one codec's packets, those of one stream in one link of an Ogg file, in order: its headers
/// first, then its sound. The codec's own library decodes them; the stream's granule positions, which time
/// them, are the reader's.
class OggCodec {
public:
    virtual ~OggCodec() = default;

    /// As the first header declares it: channels, and the rate as the codec decodes at.
    virtual AudioFormat Format() const = 0;
    /// Takes the stream's next packet while its headers last, and throws Unreadable where they are
    /// damaged. Answers false, taking nothing, at the first packet of sound. A hole in place of a header that
    /// the codec can do without is `nullptr`.
    virtual bool TakeHeader(const ogg_packet* packet) = 0;
    /// The frames at the stream's start that its granule positions count but that are not sound: Opus's
    /// pre-skip.
    virtual int64_t Delay() const { return 0; }
    /// After pages of sound were lost: how many frames the decoder gives before its sound has settled, which
    /// the codec's own reader leaves out, and so this.
    virtual int64_t Resume() { return 0; }
    /// Whether the codec's library cuts the last packet to the last granule position itself.
    virtual bool TrimsItsEnd() const = 0;
    /// The frames that a packet of sound ends, which the granule positions count, by its own header and, for
    /// Vorbis, the one before: it is told every packet of sound in order.
    virtual int64_t PacketFrames(const ogg_packet& packet) = 0;
    /// Decodes a packet of sound into interleaved frames, which replace those in `frames`, and answers false
    /// where it cannot.
    virtual bool Decode(const ogg_packet& packet, std::vector<float>& frames) = 0;
};

/// The codec whose first header `first` is, which is a stream's first packet, or nothing for another codec.
/// Throws Unreadable where the header is damaged.
std::unique_ptr<OggCodec> OggCodecFor(const ogg_packet& first);

std::unique_ptr<OggCodec> OggVorbisCodec(const ogg_packet& first);
std::unique_ptr<OggCodec> OggOpusCodec(const ogg_packet& first);
