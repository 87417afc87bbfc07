#include "host/readers/MpegDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <vector>

#include "host/readers/MpegFrames.h"
#include "host/readers/PendingFrames.h"

namespace {

/// Frames that give no sound, one after the other, before the stream is taken to have ended.
constexpr int kMostEmptyFrames = 4096;

/// The decoder's own delay, in samples, which the encoder's delay and padding leave room for.
constexpr int64_t kDecoderDelay = 529;

class MpegDecoder final : public SoundDecoder {
public:
    MpegDecoder() = default;
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    bool Open(ByteInput& input);

    AudioFormat Format() const override { return m_format; }
    /// Where it has one, the count may still be wrong: progress shows time.
    std::optional<int64_t> Expected() const override { return std::nullopt; }
    int64_t Read(std::span<float> samples) override;
    Reckoning Reckon() const override {
        Reckoning reckoning;
        reckoning.declared = m_nDeclared;
        // Without a count, a frame that the end cuts into is all that tells of a cut.
        reckoning.endMissing = m_pFrames->IsCut();
        reckoning.damaged = m_pFrames->MetJunk();
        reckoning.lostUncounted = m_pFrames->LeftOutAFrame();
        return reckoning;
    }

private:
    /// A decoder that knows nothing of the frames before: after junk, the next frame's sound may rest on
    /// bytes of frames that were lost, and a decoder that took those of others for them would make noise.
    bool StartDecoder();
    /// Gives the decoder frames until it has sound; answers it, or nothing at the end.
    std::span<const float> DecodeNext();
    /// Makes the next frame's sound pending; answers false at the end.
    bool Refill();

    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> m_pDecoder{mpg123_new(nullptr, nullptr),
                                                                        mpg123_delete};
    std::unique_ptr<MpegFrames> m_pFrames;
    AudioFormat m_format;
    std::optional<int64_t> m_nDeclared;

    // The encoder's delay and padding, as frames of sound that come before and after it, which are cut off
    // here rather than by a count of frames, so that frames lost to damage do not move the end's cut.
    int64_t m_nStartLeft = 0;
    size_t m_nEndSamples = 0;

    std::optional<PendingFrames> m_pending;  ///< the last ones may be cut, once the format is known
};

bool MpegDecoder::StartDecoder() {
    return mpg123_open_feed(m_pDecoder.get()) == MPG123_OK;
}

bool MpegDecoder::Open(ByteInput& input) {
    m_pFrames = MpegFrames::Open(input);
    mpg123_handle* decoder = m_pDecoder.get();
    // The frames come checked, one after the other, so the decoder need not wait for the next one to trust
    // the first.
    if (!m_pFrames || decoder == nullptr ||
        mpg123_param(decoder, MPG123_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT | MPG123_NO_READAHEAD, 0) !=
            MPG123_OK ||
        !StartDecoder()) {
        return false;
    }
    // The first frame's format holds for all; the decoder converts what differs.
    const MpegFrames::Header& stream = m_pFrames->Stream();
    const int channels = stream.isMono ? 1 : 2;
    if (mpg123_format_none(decoder) != MPG123_OK ||
        mpg123_format(decoder, stream.sampleRate, stream.isMono ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_FLOAT_32) != MPG123_OK) {
        return false;
    }
    m_format = {stream.sampleRate, channels};
    m_pending.emplace(channels);

    // The walker reads the info frame and never gives it, so that it stands whatever follows it.
    int64_t cut = 0;
    if (const std::optional<MpegInfoFrame::Gap> gap = m_pFrames->Gap()) {
        m_nStartLeft = gap->delay + kDecoderDelay;
        m_nEndSamples = static_cast<size_t>(std::max<int64_t>(gap->padding - kDecoderDelay, 0)) * channels;
        cut = int64_t{gap->delay} + gap->padding;
    }
    if (const std::optional<int64_t> counted = m_pFrames->CountedSamples(); counted && *counted > cut) {
        m_nDeclared = *counted - cut;
    }
    return true;
}

std::span<const float> MpegDecoder::DecodeNext() {
    for (int empty = 0; empty < kMostEmptyFrames;) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int result = mpg123_decode_frame(m_pDecoder.get(), &number, &audio, &bytes);
        if (result == MPG123_NEED_MORE) {
            const MpegFrames::Frame frame = m_pFrames->Next();
            if (frame.bytes.empty() || (frame.followsJunk && !StartDecoder()) ||
                mpg123_feed(m_pDecoder.get(), frame.bytes.data(), frame.bytes.size()) != MPG123_OK) {
                return {};
            }
        } else if (result == MPG123_OK && bytes > 0) {
            return {reinterpret_cast<const float*>(audio), bytes / sizeof(float)};
        } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            return {};
        } else {
            ++empty;
        }
    }
    return {};
}

bool MpegDecoder::Refill() {
    std::span<const float> sound = DecodeNext();
    if (sound.empty()) {
        // What is held back is the encoder's padding, unless the file was cut before it.
        if (m_pFrames->IsCut()) {
            m_nEndSamples = 0;
        }
        return false;
    }
    const auto channels = static_cast<size_t>(m_format.channels);
    const auto skipped = std::min(static_cast<size_t>(m_nStartLeft) * channels, sound.size());
    m_nStartLeft -= static_cast<int64_t>(skipped / channels);
    m_pending->Append(sound.subspan(skipped));
    return true;
}

int64_t MpegDecoder::Read(std::span<float> samples) {
    return m_pending->Fill(
        samples, [this] { return Refill(); }, [this] { return m_nEndSamples; });
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenMpeg(ByteInput& input) {
    auto decoder = std::make_unique<MpegDecoder>();
    if (!decoder->Open(input)) {
        throw Unreadable("its header is damaged");
    }
    return decoder;
}
