#include <opus_multistream.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "host/readers/OggCodec.h"
#include "host/readers/SoundDecoder.h"

namespace {

/// Opus decodes at this rate, whatever rate the sound had before it was encoded.
constexpr int kRate = 48000;
/// A packet holds 120 ms at most.
constexpr int kMostPacketFrames = kRate * 120 / 1000;

/// After a hole, the decoder's state is of the sound before it, which it takes this long to leave behind.
constexpr int kSettlingFrames = kRate * 80 / 1000;

/// Of the identification header, "OpusHead" and then these fields, little-endian.
constexpr size_t kVersionAt = 8;
constexpr size_t kChannelsAt = 9;
constexpr size_t kPreSkipAt = 10;
constexpr size_t kGainAt = 16;
constexpr size_t kFamilyAt = 18;
constexpr size_t kStreamsAt = 19;
constexpr size_t kCoupledAt = 20;
constexpr size_t kMappingAt = 21;
/// A version's upper four bits change only where the header can no longer be read as this one.
constexpr uint8_t kIncompatibleVersions = 0xF0;
/// Mono or stereo in one stream, with no table.
constexpr uint8_t kPlainFamily = 0;

std::string_view Start(const ogg_packet& packet, size_t count) {
    return {reinterpret_cast<const char*>(packet.packet),
            std::min(count, static_cast<size_t>(std::max<long>(packet.bytes, 0)))};
}

opus_int32 Bytes(const ogg_packet& packet) {
    return static_cast<opus_int32>(std::min<long>(packet.bytes, std::numeric_limits<opus_int32>::max()));
}

template <typename Word>
Word Field(const ogg_packet& packet, size_t at) {
    Word word{};
    std::memcpy(&word, packet.packet + at, sizeof word);
    return word;
}

class OpusCodec final : public OggCodec {
public:
    explicit OpusCodec(const ogg_packet& first) {
        const auto damaged = [] { return Unreadable("its header is damaged"); };
        const auto bytes = static_cast<size_t>(first.bytes);
        if (bytes < kMappingAt - 2 || (first.packet[kVersionAt] & kIncompatibleVersions) != 0) {
            throw damaged();
        }
        const int channels = first.packet[kChannelsAt];
        const int family = first.packet[kFamilyAt];
        std::array<unsigned char, 255> mapping = {0, 1};
        int streams = 1;
        int coupled = channels - 1;
        if (family != kPlainFamily) {
            if (bytes < kMappingAt + channels) {
                throw damaged();
            }
            streams = first.packet[kStreamsAt];
            coupled = first.packet[kCoupledAt];
            std::memcpy(mapping.data(), first.packet + kMappingAt, static_cast<size_t>(channels));
        }
        int error = OPUS_OK;
        m_pDecoder.reset(
            channels <= (family == kPlainFamily ? 2 : 255)
                ? opus_multistream_decoder_create(kRate, channels, streams, coupled, mapping.data(), &error)
                : nullptr);
        if (m_pDecoder == nullptr) {
            throw damaged();
        }
        // The gain that the header asks for, which is applied before any other.
        opus_multistream_decoder_ctl(m_pDecoder.get(), OPUS_SET_GAIN(Field<int16_t>(first, kGainAt)));
        m_format = {kRate, channels};
        m_nPreSkip = Field<uint16_t>(first, kPreSkipAt);
    }

    AudioFormat Format() const override { return m_format; }
    int64_t Delay() const override { return m_nPreSkip; }
    bool TrimsItsEnd() const override { return false; }
    int64_t Resume() override { return std::exchange(m_bDecoded, false) ? kSettlingFrames : 0; }

    /// The comments are not needed, so neither a hole in their place nor their absence costs anything.
    bool TakeHeader(const ogg_packet* packet) override {
        if (m_bInSound) {
            return false;
        }
        if (packet == nullptr) {
            return true;
        }
        m_bInSound = true;
        return Start(*packet, 8) == "OpusTags";
    }

    int64_t PacketFrames(const ogg_packet& packet) override {
        return packet.bytes > 0 ? std::max(opus_packet_get_nb_samples(packet.packet, Bytes(packet), kRate), 0)
                                : 0;
    }

    /// A packet holds one byte at least, which tells its length; the decoder would take an empty one for a
    /// lost one and make up its sound.
    bool Decode(const ogg_packet& packet, std::vector<float>& frames) override {
        frames.resize(static_cast<size_t>(kMostPacketFrames) * m_format.channels);
        const int got = packet.bytes > 0
                            ? opus_multistream_decode_float(m_pDecoder.get(), packet.packet, Bytes(packet),
                                                            frames.data(), kMostPacketFrames, 0)
                            : OPUS_INVALID_PACKET;
        frames.resize(static_cast<size_t>(std::max(got, 0)) * m_format.channels);
        m_bDecoded |= got > 0;
        return got >= 0;
    }

private:
    std::unique_ptr<OpusMSDecoder, void (*)(OpusMSDecoder*)> m_pDecoder{nullptr,
                                                                        opus_multistream_decoder_destroy};
    AudioFormat m_format;
    int64_t m_nPreSkip = 0;
    bool m_bInSound = false;
    bool m_bDecoded = false;  ///< since it began, or since the last hole
};

}  // namespace

std::unique_ptr<OggCodec> OggOpusCodec(const ogg_packet& first) {
    return std::make_unique<OpusCodec>(first);
}
