#include "host/readers/OggDecoders.h"

#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "host/readers/OggEnd.h"
#include "host/readers/OggInput.h"

namespace {

/// Each hole is at least one page, so this is far beyond what damage to a file of any likely size gives; it
/// bounds a library that would report holes without end.
constexpr int kMostHolesInARow = 1 << 16;

/// The libraries take counts as `int`, and give no more than a packet's frames a call anyway.
constexpr int64_t kMostFramesADecode = int64_t{1} << 20;

enum class Outcome {
    Frames,
    Hole,
    End,
    Unreadable,  ///< the rest: the reading failed, or what follows cannot be decoded
};

struct Decoded {
    Outcome outcome = Outcome::End;
    int64_t frames = 0;
    bool firstOfLink = false;  ///< the frames are the first of a link after the first
};

/// What the two codecs share: the input, the stream's declared end, and the reading past holes.
class OggDecoder : public SoundDecoder {
public:
    AudioFormat Format() const final { return m_format; }
    std::optional<int64_t> Expected() const final { return m_nDeclared; }
    Reckoning Reckon() const final {
        const bool lost = m_bHoleSeen || m_bUnreadable || m_pInput->Damaged() || m_pInput->Failed();
        Reckoning reckoning;
        reckoning.declared = m_nDeclared;
        reckoning.endMissing = m_bEndMissing;
        reckoning.damaged = reckoning.lostUncounted = lost;
        return reckoning;
    }

    int64_t Read(std::span<float> samples) final {
        const int channels = m_format.channels;
        const int64_t room = std::ssize(samples) / channels;
        int64_t filled = 0;
        while (filled < room && !m_bAtEnd) {
            const int64_t most = std::min(room - filled, kMostFramesADecode);
            const Decoded decoded = Decode(samples.subspan(filled * channels, most * channels));
            filled += decoded.frames;
            Follow(decoded);
        }
        return filled;
    }

protected:
    explicit OggDecoder(std::unique_ptr<OggInput> input) : m_pInput(std::move(input)) {}

    OggInput& Input() { return *m_pInput; }
    /// Once the library has opened the stream.
    void Opened(AudioFormat format, uint32_t serial, int64_t preSkip) {
        m_format = format;
        const OggEnd end = FindOggEnd(m_pInput->Bytes(), serial);
        if (end.granule) {
            m_nDeclared = std::max<int64_t>(*end.granule - preSkip, 0);
        }
        m_bEndMissing = end.missing;
    }
    /// Fills the start of `samples`, with room for a frame at least, from one call to the library.
    virtual Decoded Decode(std::span<float> samples) = 0;
    /// Whether the link being read has the first one's channels and rate.
    virtual bool LinkKeepsFormat() = 0;

    /// What the library's answer to a call means: `got` frames from `link`, none at the end, or one of its
    /// codes, among which `hole` is the one for a hole.
    Decoded Understood(long got, int link, long hole) {
        if (got == hole) {
            return {Outcome::Hole};
        }
        if (got <= 0) {
            return {got == 0 ? Outcome::End : Outcome::Unreadable};
        }
        const bool firstOfLink = link != m_nLink;
        m_nLink = link;
        if (firstOfLink && !LinkKeepsFormat()) {
            return {Outcome::Unreadable};
        }
        return {Outcome::Frames, got, firstOfLink};
    }

private:
    /// Where the reading stands after `decoded`.
    void Follow(const Decoded& decoded) {
        if (decoded.outcome == Outcome::Hole) {
            m_bUnreadable |= ++m_nHolesInARow > kMostHolesInARow;
            m_bAtEnd = m_bUnreadable;
            return;
        }
        // The Vorbis library reports a hole where a link of a chain begins, which loses nothing; where pages
        // are missing there, the input tells.
        m_bHoleSeen |= m_nHolesInARow > 0 && !decoded.firstOfLink;
        m_nHolesInARow = 0;
        m_bUnreadable |= decoded.outcome == Outcome::Unreadable;
        m_bAtEnd = decoded.outcome != Outcome::Frames;
    }

    std::unique_ptr<OggInput> m_pInput;
    AudioFormat m_format;
    std::optional<int64_t> m_nDeclared;
    bool m_bEndMissing = false;
    bool m_bAtEnd = false;
    bool m_bHoleSeen = false;
    bool m_bUnreadable = false;
    int m_nHolesInARow = 0;
    int m_nLink = 0;
};

size_t ReadForVorbis(void* bytes, size_t size, size_t count, void* input) {
    auto& from = *static_cast<OggInput*>(input);
    const size_t got = size == 0 ? 0 : from.Read({static_cast<uint8_t*>(bytes), size * count});
    // The library takes nothing read with `errno` set for a failure, and with it clear for the end.
    errno = got == 0 && from.Failed() ? EIO : 0;
    return size == 0 ? 0 : got / size;
}

/// Planar as the library gives it, into interleaved frames.
void Interleave(const float* const* planes, int channels, int64_t frames, float* frame) {
    if (channels == 2) {
        const float* left = planes[0];
        const float* right = planes[1];
        for (int64_t i = 0; i < frames; ++i) {
            frame[2 * i] = left[i];
            frame[2 * i + 1] = right[i];
        }
        return;
    }
    for (int channel = 0; channel < channels; ++channel) {
        const float* plane = planes[channel];
        for (int64_t i = 0; i < frames; ++i) {
            frame[i * channels + channel] = plane[i];
        }
    }
}

class VorbisStream final : public OggDecoder {
public:
    explicit VorbisStream(std::unique_ptr<OggInput> input) : OggDecoder(std::move(input)) {
        const ov_callbacks streaming = {
            .read_func = ReadForVorbis, .seek_func = nullptr, .close_func = nullptr, .tell_func = nullptr};
        const bool opened = ov_open_callbacks(&Input(), &m_file, nullptr, 0, streaming) == 0;
        const vorbis_info* info = opened ? ov_info(&m_file, -1) : nullptr;
        m_bOpen = info != nullptr && info->channels > 0 && info->rate > 0;
        if (m_bOpen) {
            Opened({static_cast<int>(info->rate), info->channels}, ov_serialnumber(&m_file, -1), 0);
        }
    }
    /// The library clears the file itself where it cannot open it, and clearing it again does nothing.
    ~VorbisStream() override { ov_clear(&m_file); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool IsOpen() const { return m_bOpen; }

private:
    Decoded Decode(std::span<float> samples) override {
        const int channels = Format().channels;
        float** planes = nullptr;
        int link = 0;
        const long got =
            ov_read_float(&m_file, &planes, static_cast<int>(std::ssize(samples) / channels), &link);
        const Decoded decoded = Understood(got, link, OV_HOLE);
        if (decoded.frames > 0) {
            Interleave(planes, channels, decoded.frames, samples.data());
        }
        return decoded;
    }

    bool LinkKeepsFormat() override {
        const vorbis_info* info = ov_info(&m_file, -1);
        return info != nullptr && info->channels == Format().channels && info->rate == Format().sampleRate;
    }

    OggVorbis_File m_file{};
    bool m_bOpen = false;
};

constexpr int kOpusRate = 48000;

constexpr OpusFileCallbacks kOpusStreaming = {
    .read = [](void* input, unsigned char* bytes, int count) -> int {
        auto& from = *static_cast<OggInput*>(input);
        const size_t got = from.Read({bytes, static_cast<size_t>(std::max(count, 0))});
        return got == 0 && from.Failed() ? -1 : static_cast<int>(got);
    },
    .seek = nullptr,
    .tell = nullptr,
    .close = nullptr,
};

class OpusStream final : public OggDecoder {
public:
    explicit OpusStream(std::unique_ptr<OggInput> input) : OggDecoder(std::move(input)) {
        m_pFile.reset(op_open_callbacks(&Input(), &kOpusStreaming, nullptr, 0, nullptr));
        const OpusHead* head = m_pFile ? op_head(m_pFile.get(), -1) : nullptr;
        if (head != nullptr && head->channel_count > 0) {
            Opened({kOpusRate, head->channel_count}, op_serialno(m_pFile.get(), -1), head->pre_skip);
        } else {
            m_pFile.reset();
        }
    }

    bool IsOpen() const { return m_pFile != nullptr; }

private:
    /// A link of other channels has already put its frames in its own layout, which are then left out.
    Decoded Decode(std::span<float> samples) override {
        int link = 0;
        const int got = op_read_float(m_pFile.get(), samples.data(), static_cast<int>(samples.size()), &link);
        return Understood(got, link, OP_HOLE);
    }

    /// Every link is decoded at the one rate.
    bool LinkKeepsFormat() override { return op_channel_count(m_pFile.get(), -1) == Format().channels; }

    std::unique_ptr<OggOpusFile, void (*)(OggOpusFile*)> m_pFile{nullptr, op_free};
};

template <typename Decoder>
std::unique_ptr<SoundDecoder> Open(ByteInput& input) {
    auto decoder = std::make_unique<Decoder>(std::make_unique<OggInput>(input));
    if (!decoder->IsOpen()) {
        throw Unreadable("its header is damaged");
    }
    return decoder;
}

/// The first page's first packet names the codec.
bool IsOpus(ByteInput& input) {
    constexpr size_t kFirstPacketAt = 28;
    std::array<uint8_t, kFirstPacketAt + 8> start{};
    const size_t got = input.ReadAt(0, start);
    return got == start.size() &&
           std::string_view(reinterpret_cast<const char*>(start.data()) + kFirstPacketAt, 8) == "OpusHead";
}

}  // namespace

std::unique_ptr<SoundDecoder> OpenOgg(ByteInput& input) {
    return IsOpus(input) ? Open<OpusStream>(input) : Open<VorbisStream>(input);
}
