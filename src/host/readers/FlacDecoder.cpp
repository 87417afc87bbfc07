#include "host/readers/FlacDecoder.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// A frame holds at least this many bits a sample; its header's field and STREAMINFO's hold at most 32.
constexpr unsigned kFewestBits = 4;

/// The codec gives as silence a frame that fails its check, and one whose header shows a place after the one
/// expected, with the frames that it missed before it. An encoder writes a block of silence in a few dozen
/// bytes at most (its header, a value for each channel and the check), so a silent block that took more, or
/// none, is one that the codec gave in place of damage.
constexpr uint64_t kMostBytesOfSilence = 64;

class FlacDecoder final : public SoundDecoder {
public:
    explicit FlacDecoder(ByteInput& input) : m_stream(input) {}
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
        reckoning.damaged = m_nSilenced > 0 || m_bLostUncounted;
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

    /// Counts what the codec gave as silence.
    void Take(const FLAC__Frame& frame, const FLAC__int32* const channels[]);
    void Append(const FLAC__Frame& frame, const FLAC__int32* const channels[]);
    uint64_t BytesRead() const;

    ByteStream m_stream;
    std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> m_pDecoder{
        FLAC__stream_decoder_new(), FLAC__stream_decoder_delete};
    AudioFormat m_format;
    unsigned m_nDeclaredBits = 0;
    std::optional<int64_t> m_nDeclared;

    std::vector<float> m_pending;  ///< interleaved frames decoded and not yet read
    size_t m_nPendingStart = 0;    ///< samples of `m_pending` already read
    bool m_bEnded = false;

    uint64_t m_nBytesAtLastFrame = 0;
    bool m_bAfterError = false;  ///< since the last frame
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
    m_nBytesAtLastFrame = BytesRead();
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
    // Zero stands for a length that the encoder did not know.
    if (info.total_samples > 0) {
        me.m_nDeclared = static_cast<int64_t>(info.total_samples);
    }
}

FLAC__StreamDecoderReadStatus FlacDecoder::OnRead(const FLAC__StreamDecoder* /*decoder*/, FLAC__byte bytes[],
                                                  size_t* count, void* self) {
    *count = static_cast<FlacDecoder*>(self)->m_stream.Read({bytes, *count});
    return *count > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE
                      : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderTellStatus FlacDecoder::OnTell(const FLAC__StreamDecoder* /*decoder*/,
                                                  FLAC__uint64* offset, void* self) {
    *offset = static_cast<FlacDecoder*>(self)->m_stream.Position();
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

void FlacDecoder::OnError(const FLAC__StreamDecoder* /*decoder*/, FLAC__StreamDecoderErrorStatus status,
                          void* self) {
    static_cast<FlacDecoder*>(self)->m_bAfterError = status != FLAC__STREAM_DECODER_ERROR_STATUS_BAD_METADATA;
}

FLAC__StreamDecoderWriteStatus FlacDecoder::OnFrame(const FLAC__StreamDecoder* /*decoder*/,
                                                    const FLAC__Frame* frame,
                                                    const FLAC__int32* const channels[], void* self) {
    static_cast<FlacDecoder*>(self)->Take(*frame, channels);
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

uint64_t FlacDecoder::BytesRead() const {
    uint64_t position = 0;
    return FLAC__stream_decoder_get_decode_position(m_pDecoder.get(), &position) ? position
                                                                                 : m_nBytesAtLastFrame;
}

void FlacDecoder::Take(const FLAC__Frame& frame, const FLAC__int32* const channels[]) {
    const FLAC__FrameHeader& header = frame.header;
    if (static_cast<int>(header.channels) != m_format.channels) {
        m_bLostUncounted = true;  // a frame of another stream, which does not fit among these
        return;
    }
    bool silent = true;
    for (unsigned channel = 0; silent && channel < header.channels; ++channel) {
        silent = std::all_of(channels[channel], channels[channel] + header.blocksize,
                             [](FLAC__int32 value) { return value == 0; });
    }
    const uint64_t bytes = BytesRead();
    const uint64_t taken = bytes - m_nBytesAtLastFrame;
    if (silent && (m_bAfterError || taken == 0 || taken > kMostBytesOfSilence)) {
        m_nSilenced += header.blocksize;
    }
    m_bAfterError = false;
    m_nBytesAtLastFrame = bytes;
    Append(frame, channels);
}

void FlacDecoder::Append(const FLAC__Frame& frame, const FLAC__int32* const channels[]) {
    // Each frame by the depth that it was decoded at: STREAMINFO's may be wrong.
    const float scale = std::ldexp(1.0f, 1 - static_cast<int>(frame.header.bits_per_sample));
    const size_t length = frame.header.blocksize;
    const size_t count = frame.header.channels;
    const size_t start = m_pending.size();
    m_pending.resize(start + length * count);
    float* to = m_pending.data() + start;
    for (size_t channel = 0; channel < count; ++channel) {
        const FLAC__int32* from = channels[channel];
        for (size_t i = 0; i < length; ++i) {
            to[i * count + channel] = static_cast<float>(from[i]) * scale;
        }
    }
}

int64_t FlacDecoder::Read(std::span<float> samples) {
    const auto channels = static_cast<size_t>(m_format.channels);
    samples = samples.first(samples.size() / channels * channels);
    size_t filled = 0;
    while (filled < samples.size()) {
        if (m_nPendingStart < m_pending.size()) {
            const size_t count = std::min(samples.size() - filled, m_pending.size() - m_nPendingStart);
            std::copy_n(m_pending.begin() + static_cast<ptrdiff_t>(m_nPendingStart), count,
                        samples.begin() + static_cast<ptrdiff_t>(filled));
            m_nPendingStart += count;
            filled += count;
        } else if (m_bEnded) {
            break;
        } else {
            m_pending.clear();
            m_nPendingStart = 0;
            m_bEnded = !FLAC__stream_decoder_process_single(m_pDecoder.get()) ||
                       FLAC__stream_decoder_get_state(m_pDecoder.get()) >= FLAC__STREAM_DECODER_END_OF_STREAM;
        }
    }
    return static_cast<int64_t>(filled / channels);
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenFlac(ByteInput& input) {
    auto decoder = std::make_unique<FlacDecoder>(input);
    decoder->Open();
    return decoder;
}
