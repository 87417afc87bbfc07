#include <vorbis/codec.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "host/readers/OggCodec.h"
#include "host/readers/SoundDecoder.h"

namespace {

constexpr int kComment = 3;
constexpr int kSetup = 5;
/// Of the identification header: its type, "vorbis" and a version, then the channels and the rate.
constexpr size_t kChannelsAt = 11;
constexpr size_t kRateAt = 12;
constexpr size_t kIdentificationBytes = 30;

/// A comment header that holds nothing: no vendor, no comments, and the framing bit.
constexpr std::array<unsigned char, 16> kEmptyComment = {kComment, 'v', 'o', 'r', 'b', 'i', 's', 0,
                                                         0,        0,   0,   0,   0,   0,   0,   1};

int HeaderType(const ogg_packet& packet) {
    return packet.bytes > 0 ? packet.packet[0] : 0;
}

class VorbisCodec final : public OggCodec {
public:
    explicit VorbisCodec(const ogg_packet& first) {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
        if (first.bytes < static_cast<long>(kIdentificationBytes) ||
            vorbis_synthesis_headerin(&m_info, &m_comment, const_cast<ogg_packet*>(&first)) != 0) {
            Clear();
            throw Unreadable("its header is damaged");
        }
        // As the header declares it, which the library takes for unsigned.
        int32_t rate = 0;
        std::memcpy(&rate, first.packet + kRateAt, sizeof rate);
        m_format = {rate, first.packet[kChannelsAt]};
    }
    ~VorbisCodec() override { Clear(); }
    VorbisCodec(const VorbisCodec&) = delete;
    VorbisCodec& operator=(const VorbisCodec&) = delete;

    AudioFormat Format() const override { return m_format; }
    bool TrimsItsEnd() const override { return true; }

    bool TakeHeader(const ogg_packet* packet) override {
        if (m_bDecoding) {
            return false;
        }
        if (!m_bCommentTaken && (packet == nullptr || HeaderType(*packet) == kSetup)) {
            // The comments are of no use here, so a page of them that was lost costs nothing.
            ogg_packet empty{};
            empty.packet = const_cast<unsigned char*>(kEmptyComment.data());
            empty.bytes = kEmptyComment.size();
            Take(empty);
            if (packet == nullptr) {
                return true;
            }
        }
        if (packet == nullptr) {
            throw Unreadable("its header is damaged");
        }
        Take(*packet);
        if (HeaderType(*packet) == kSetup) {
            if (vorbis_synthesis_init(&m_dsp, &m_info) != 0) {
                throw Unreadable("its header is damaged");
            }
            vorbis_block_init(&m_dsp, &m_block);
            m_bDecoding = true;
        }
        return true;
    }

    int64_t PacketFrames(const ogg_packet& packet) override {
        const long block = vorbis_packet_blocksize(&m_info, const_cast<ogg_packet*>(&packet));
        if (block <= 0) {
            return 0;
        }
        // A block overlaps the one before by half of each, and the first gives nothing.
        const int64_t frames = m_nPreviousBlock > 0 ? (m_nPreviousBlock + block) / 4 : 0;
        m_nPreviousBlock = block;
        return frames;
    }

    bool Decode(const ogg_packet& packet, std::vector<float>& frames) override {
        frames.clear();
        if (vorbis_synthesis(&m_block, const_cast<ogg_packet*>(&packet)) != 0 ||
            vorbis_synthesis_blockin(&m_dsp, &m_block) != 0) {
            return false;
        }
        float** planes = nullptr;
        const int count = vorbis_synthesis_pcmout(&m_dsp, &planes);
        if (count <= 0) {
            return true;  // the first block, which only begins the overlap
        }
        const int channels = m_format.channels;
        frames.resize(static_cast<size_t>(count) * channels);
        for (int channel = 0; channel < channels; ++channel) {
            const float* plane = planes[channel];
            for (int i = 0; i < count; ++i) {
                frames[static_cast<size_t>(i) * channels + channel] = plane[i];
            }
        }
        vorbis_synthesis_read(&m_dsp, count);
        return true;
    }

private:
    void Take(const ogg_packet& packet) {
        if (vorbis_synthesis_headerin(&m_info, &m_comment, const_cast<ogg_packet*>(&packet)) != 0) {
            throw Unreadable("its header is damaged");
        }
        m_bCommentTaken |= HeaderType(packet) == kComment;
    }

    void Clear() {
        if (m_bDecoding) {
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    AudioFormat m_format;
    bool m_bCommentTaken = false;
    bool m_bDecoding = false;
    long m_nPreviousBlock = 0;
};

}  // namespace

std::unique_ptr<OggCodec> OggVorbisCodec(const ogg_packet& first) {
    return std::make_unique<VorbisCodec>(first);
}
