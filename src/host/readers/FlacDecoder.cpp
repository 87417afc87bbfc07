#include "host/readers/FlacDecoder.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/readers/PendingFrames.h"
#include "host/readers/StreamedSizes.h"

namespace {

/// A frame holds at least this many bits a sample; its header's field and STREAMINFO's hold at most 32.
constexpr unsigned kFewestBits = 4;

/// The most silence that one gap between the frames' places may add. A gap is filled only where the frame
/// after it is followed by one that goes on from its place, so it is what damage took and not a misread
/// number; but frames spliced in from farther on in a stream agree as well, and their places may lie anywhere
/// in 36 bits. A minute keeps time across any loss that leaves a file worth hearing, and keeps a splice from
/// making a render hours long.
constexpr int64_t kMostGapSeconds = 60;

/// The codec reads ahead into a buffer of 8 KiB; a pipe keeps more than that behind what the codec has been
/// given, so that the codec can be sent back to the first byte that it has not consumed.
constexpr uint64_t kCodecReadAhead = uint64_t{1} << 16;

/// One frame as the codec decoded it from the file.
struct Block {
    int64_t place = 0;           ///< its first sample, as its header numbers it
    int64_t length = 0;          ///< frames
    std::vector<float> samples;  ///< interleaved, -1 to 1
    bool afterDamage = false;    ///< the codec told of damage since the frame before
};

class FlacDecoder final : public SoundDecoder {
public:
    explicit FlacDecoder(ByteInput& input) : m_input(input) {}
    FlacDecoder(const FlacDecoder&) = delete;
    FlacDecoder& operator=(const FlacDecoder&) = delete;

    /// Throws Unreadable where the header cannot be read or declares what no stream can be.
    void Open();

    AudioFormat Format() const override { return m_format; }
    std::optional<int64_t> Expected() const override { return m_nDeclared; }
    int64_t Read(std::span<float> samples) override;
    Reckoning Reckon() const override {
        Reckoning reckoning;
        reckoning.declared = m_nDeclared;
        reckoning.damaged = m_bDamaged || m_bLostUncounted;
        reckoning.silenced = m_nSilenced;
        reckoning.lostUncounted = m_bLostUncounted;
        return reckoning;
    }

private:
    static FLAC__StreamDecoderWriteStatus OnFrame(const FLAC__StreamDecoder* decoder,
                                                  const FLAC__Frame* frame,
                                                  const FLAC__int32* const channels[], void* self);
    static void OnMetadata(const FLAC__StreamDecoder* decoder, const FLAC__StreamMetadata* metadata,
                           void* self);
    static FLAC__StreamDecoderReadStatus OnRead(const FLAC__StreamDecoder* decoder, FLAC__byte bytes[],
                                                size_t* count, void* self);
    static FLAC__StreamDecoderTellStatus OnTell(const FLAC__StreamDecoder* decoder, FLAC__uint64* offset,
                                                void* self);
    static void OnError(const FLAC__StreamDecoder* decoder, FLAC__StreamDecoderErrorStatus status,
                        void* self);

    /// Decodes the next frame and gives what can be given of it, or comes to the end.
    void Step();
    /// Gives a frame of the file's at its place, or holds it while its place is ahead of the one expected.
    void Place(Block block);
    /// Gives the held frame after the silence of its gap where `confirmed`, and at the expected place
    /// otherwise.
    void Settle(bool confirmed);

    ByteInput& m_input;
    uint64_t m_nPosition = 0;  ///< of the next byte for the codec
    std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> m_pDecoder{
        FLAC__stream_decoder_new(), FLAC__stream_decoder_delete};
    AudioFormat m_format;
    unsigned m_nDeclaredBits = 0;
    std::optional<int64_t> m_nDeclared;

    // The frame that a step decodes. Were the codec to see a gap, it would write silence for it first, and
    // this frame last.
    Block m_latest;
    bool m_bGotFrame = false;
    bool m_bLatestFits = false;  ///< has the stream's channels

    std::optional<Block> m_held;  ///< ahead of the expected place, until the frame after it tells
    int64_t m_nExpected = 0;      ///< the place, as the file numbers it, where the next frame belongs

    std::optional<PendingFrames> m_pending;  ///< once the stream's channels are known
    bool m_bEnded = false;

    /// The codec told of damage, or a frame's place was out of line. Once the input has ended, what the
    /// codec tells of is a last frame that the end cuts into, which the total counts.
    bool m_bDamaged = false;
    bool m_bDamageSinceFrame = false;
    bool m_bInputEnded = false;
    int64_t m_nSilenced = 0;
    bool m_bLostUncounted = false;
};

void FlacDecoder::Open() {
    if (!m_pDecoder ||
        FLAC__stream_decoder_init_stream(m_pDecoder.get(), OnRead, nullptr, OnTell, nullptr, nullptr, OnFrame,
                                         OnMetadata, OnError, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(m_pDecoder.get()) || m_format.channels == 0) {
        throw Unreadable("its header is damaged");
    }
    if (m_nDeclaredBits < kFewestBits) {
        throw Unreadable("its header is damaged: it declares " + std::to_string(m_nDeclaredBits) +
                         (m_nDeclaredBits == 1 ? " bit" : " bits") + " a sample");
    }
    m_pending.emplace(m_format.channels);
}

void FlacDecoder::OnMetadata(const FLAC__StreamDecoder* /*decoder*/, const FLAC__StreamMetadata* metadata,
                             void* self) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) {
        return;
    }
    auto& me = *static_cast<FlacDecoder*>(self);
    const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
    me.m_format = {static_cast<int>(info.sample_rate), static_cast<int>(info.channels)};
    me.m_nDeclaredBits = info.bits_per_sample;
    // Zero stands for a length that the encoder did not know, and so does one that it counted from the size
    // that the writer of the WAV or AIFF file that it read from a pipe left unknown.
    const uint64_t frameBytes = uint64_t{info.channels} * ((info.bits_per_sample + 7) / 8);
    if (info.total_samples > 0 && !streamed::IsCountedFromAStreamedSize(info.total_samples, frameBytes)) {
        me.m_nDeclared = static_cast<int64_t>(info.total_samples);
    }
}

FLAC__StreamDecoderReadStatus FlacDecoder::OnRead(const FLAC__StreamDecoder* /*decoder*/, FLAC__byte bytes[],
                                                  size_t* count, void* self) {
    auto& me = *static_cast<FlacDecoder*>(self);
    me.m_input.Release(me.m_nPosition - std::min(me.m_nPosition, kCodecReadAhead));
    *count = me.m_input.ReadAt(me.m_nPosition, {bytes, *count});
    me.m_nPosition += *count;
    me.m_bInputEnded = *count == 0;
    return me.m_bInputEnded ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                            : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderTellStatus FlacDecoder::OnTell(const FLAC__StreamDecoder* /*decoder*/,
                                                  FLAC__uint64* offset, void* self) {
    *offset = static_cast<FlacDecoder*>(self)->m_nPosition;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

void FlacDecoder::OnError(const FLAC__StreamDecoder* /*decoder*/, FLAC__StreamDecoderErrorStatus /*status*/,
                          void* self) {
    auto& me = *static_cast<FlacDecoder*>(self);
    if (!me.m_bInputEnded) {
        me.m_bDamaged = true;
        me.m_bDamageSinceFrame = true;
    }
}

FLAC__StreamDecoderWriteStatus FlacDecoder::OnFrame(const FLAC__StreamDecoder* /*decoder*/,
                                                    const FLAC__Frame* frame,
                                                    const FLAC__int32* const channels[], void* self) {
    auto& me = *static_cast<FlacDecoder*>(self);
    const FLAC__FrameHeader& header = frame->header;
    me.m_bGotFrame = true;
    me.m_bLatestFits = static_cast<int>(header.channels) == me.m_format.channels;
    if (!me.m_bLatestFits) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    // Each frame by the depth that it was decoded at: STREAMINFO's may be wrong.
    const float scale = std::ldexp(1.0f, 1 - static_cast<int>(header.bits_per_sample));
    const size_t length = header.blocksize;
    const size_t count = header.channels;
    Block& block = me.m_latest;
    block.place = static_cast<int64_t>(header.number.sample_number);
    block.length = static_cast<int64_t>(length);
    block.samples.resize(length * count);
    for (size_t channel = 0; channel < count; ++channel) {
        const FLAC__int32* from = channels[channel];
        for (size_t i = 0; i < length; ++i) {
            block.samples[i * count + channel] = static_cast<float>(from[i]) * scale;
        }
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacDecoder::Step() {
    m_bGotFrame = false;
    m_bEnded = !FLAC__stream_decoder_process_single(m_pDecoder.get()) ||
               FLAC__stream_decoder_get_state(m_pDecoder.get()) >= FLAC__STREAM_DECODER_END_OF_STREAM;
    // The codec would fill a gap with silence itself, and in doing so silence the frame after the gap as
    // well. Flushed after each frame, it knows of no frame before the next and sees no gap; it reads on from
    // the first byte that it had not consumed.
    if (uint64_t after = 0;
        m_bGotFrame && FLAC__stream_decoder_get_decode_position(m_pDecoder.get(), &after)) {
        FLAC__stream_decoder_flush(m_pDecoder.get());
        m_nPosition = after;
    }
    if (m_bGotFrame) {
        m_latest.afterDamage = std::exchange(m_bDamageSinceFrame, false);
    }
    if (m_bGotFrame && m_bLatestFits) {
        Place(std::exchange(m_latest, {}));
    } else if (m_bGotFrame) {
        m_bLostUncounted = true;  // a frame of another stream, which does not fit among these
    }
    if (m_bEnded && m_held) {
        // The last frame's place is confirmed where the stream ends where its header says.
        Settle(m_nDeclared && m_held->place + m_held->length == *m_nDeclared);
    }
}

void FlacDecoder::Place(Block block) {
    if (m_held) {
        Settle(block.place == m_held->place + m_held->length);
    }
    if (block.place > m_nExpected) {
        m_held = std::move(block);
        return;
    }
    // A place behind the expected one adds no time either way.
    m_bDamaged = m_bDamaged || block.place < m_nExpected;
    m_nExpected += block.length;
    m_pending->Append(std::move(block.samples));
}

void FlacDecoder::Settle(bool confirmed) {
    Block held = std::move(*m_held);
    m_held.reset();
    m_bDamaged = true;
    int64_t gap = 0;
    if (confirmed) {
        gap = std::min(held.place - m_nExpected, kMostGapSeconds * m_format.sampleRate);
        m_nSilenced += gap;
        m_nExpected = held.place;
    }
    // Frames that damage took before a place that is not confirmed are left out, and cannot be counted.
    m_bLostUncounted = m_bLostUncounted || (!confirmed && held.afterDamage);
    m_nExpected += held.length;
    m_pending->AppendSilence(gap);
    m_pending->Append(std::move(held.samples));
}

int64_t FlacDecoder::Read(std::span<float> samples) {
    return m_pending->Fill(samples, [this] {
        Step();
        return !m_bEnded;
    });
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenFlac(ByteInput& input) {
    auto decoder = std::make_unique<FlacDecoder>(input);
    decoder->Open();
    return decoder;
}
