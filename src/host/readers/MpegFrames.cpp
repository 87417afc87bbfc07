#include "host/readers/MpegFrames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr int kRunLength = 3;

constexpr size_t kTagHeaderBytes = 10;
constexpr size_t kTagFooterBytes = 10;
constexpr int kMostTags = 16;

constexpr int kMpeg1 = 3;
constexpr int kReservedVersion = 1;
constexpr int kMono = 3;
constexpr int kReservedEmphasis = 2;

/// Kilobits a second, by the header's index, for MPEG-1 layers 1 to 3, then MPEG-2 and 2.5 layer 1, and
/// their layers 2 and 3. Index 0 is a free rate, 15 is none.
constexpr std::array<std::array<int, 15>, 5> kBitRates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
/// Hz, by the version field, then the header's index.
constexpr std::array<std::array<int, 3>, 4> kSampleRates = {{
    {11025, 12000, 8000},
    {0, 0, 0},
    {22050, 24000, 16000},
    {44100, 48000, 32000},
}};

bool IsLike(const MpegFrames::Header& header, const MpegFrames::Header& like) {
    return header.version == like.version && header.layer == like.layer &&
           header.rateIndex == like.rateIndex && header.isMono == like.isMono;
}

}  // namespace

std::optional<MpegFrames::Header> MpegFrames::Parse(std::span<const uint8_t, 4> bytes) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    Header header;
    header.version = (bytes[1] >> 3) & 3;
    header.layer = 4 - ((bytes[1] >> 1) & 3);
    const int rate = bytes[2] >> 4;
    header.rateIndex = (bytes[2] >> 2) & 3;
    const int padding = (bytes[2] >> 1) & 1;
    header.isMono = (bytes[3] >> 6) == kMono;
    constexpr int kNoRate = 15;
    constexpr int kReservedRate = 3;
    if (header.version == kReservedVersion || header.layer == 4 || rate == 0 || rate == kNoRate ||
        header.rateIndex == kReservedRate || (bytes[3] & 3) == kReservedEmphasis) {
        return std::nullopt;
    }
    const bool isMpeg1 = header.version == kMpeg1;
    const int table = isMpeg1 ? header.layer - 1 : (header.layer == 1 ? 3 : 4);
    const int bitsPerSecond = kBitRates[table][rate] * 1000;
    header.sampleRate = kSampleRates[header.version][header.rateIndex];
    // Layer 1 counts in slots of four bytes; layer 3 outside MPEG-1 has half as many samples a frame.
    constexpr int kLayer1Samples = 384;
    constexpr int kSamples = 1152;
    constexpr int kBitsInByte = 8;
    if (header.layer == 1) {
        constexpr int kSlotBytes = 4;
        header.samples = kLayer1Samples;
        header.bytes =
            (kLayer1Samples / (kBitsInByte * kSlotBytes) * bitsPerSecond / header.sampleRate + padding) *
            kSlotBytes;
    } else {
        header.samples = header.layer == 3 && !isMpeg1 ? kSamples / 2 : kSamples;
        header.bytes = header.samples / kBitsInByte * bitsPerSecond / header.sampleRate + padding;
    }
    return header;
}

std::unique_ptr<MpegFrames> MpegFrames::Open(ByteInput& input) {
    std::unique_ptr<MpegFrames> frames(new MpegFrames(input));
    // The stream starts after its ID3v2 tags, whose sizes have seven bits a byte.
    uint64_t at = 0;
    for (int i = 0; i < kMostTags; ++i) {
        const std::span tag = frames->m_bytes.At(at, kTagHeaderBytes);
        if (tag.size() < kTagHeaderBytes || std::memcmp(tag.data(), "ID3", 3) != 0) {
            break;
        }
        constexpr uint8_t kHasFooter = 0x10;
        const uint64_t size = uint64_t{tag[6] & 0x7Fu} << 21 | uint64_t{tag[7] & 0x7Fu} << 14 |
                              uint64_t{tag[8] & 0x7Fu} << 7 | (tag[9] & 0x7Fu);
        at += kTagHeaderBytes + size + ((tag[5] & kHasFooter) != 0 ? kTagFooterBytes : 0);
    }
    // An info frame whose own bytes vouch for it stands whatever damage follows it; one that needs the
    // frames after it to vouch for it counts where it starts the first run.
    const auto readInfo = [&](uint64_t offset) {
        frames->m_stream = *frames->FrameAt(offset, nullptr);
        frames->m_nAt = offset;
        const Header& stream = frames->m_stream;
        if (stream.layer == 3) {
            frames->m_info = ReadInfoFrame(frames->m_bytes.At(offset, static_cast<size_t>(stream.bytes)),
                                           stream.version == kMpeg1, stream.isMono);
        }
        frames->m_nAt += frames->m_info ? static_cast<uint64_t>(stream.bytes) : 0;
    };
    if (frames->FrameAt(at, nullptr)) {
        readInfo(at);
        if (frames->m_info && frames->m_info->standsAlone) {
            return frames;
        }
        frames->m_info.reset();
    }
    const std::optional<uint64_t> start = frames->FindRun(at, nullptr);
    if (!start) {
        return nullptr;
    }
    readInfo(*start);
    return frames;
}

std::optional<int64_t> MpegFrames::CountedSamples() const {
    if (!m_info || !m_info->frames) {
        return std::nullopt;
    }
    return int64_t{*m_info->frames} * m_stream.samples;
}

std::optional<MpegFrames::Header> MpegFrames::FrameAt(uint64_t offset, const Header* like) {
    const std::span bytes = m_bytes.At(offset, kHeaderBytes);
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    const std::optional<Header> header = Parse(bytes.first<kHeaderBytes>());
    if (!header || (like != nullptr && !IsLike(*header, *like)) ||
        m_bytes.At(offset, static_cast<size_t>(header->bytes)).size() < static_cast<size_t>(header->bytes)) {
        return std::nullopt;
    }
    return header;
}

bool MpegFrames::IsCutAt(uint64_t offset, const Header& like) {
    const std::span bytes = m_bytes.At(offset, kHeaderBytes);
    if (bytes.size() < kHeaderBytes) {
        return !bytes.empty() && bytes[0] == 0xFF;
    }
    const std::optional<Header> header = Parse(bytes.first<kHeaderBytes>());
    return header && IsLike(*header, like) &&
           m_bytes.At(offset, static_cast<size_t>(header->bytes)).size() < static_cast<size_t>(header->bytes);
}

std::optional<uint64_t> MpegFrames::FindRun(uint64_t offset, const Header* like) {
    for (uint64_t start = offset; m_bytes.At(start, kHeaderBytes).size() == kHeaderBytes; ++start) {
        m_bytes.Release(start);
        std::optional<Header> header = FrameAt(start, like);
        if (!header) {
            continue;
        }
        const Header first = *header;
        const Header& stream = like != nullptr ? *like : first;
        uint64_t at = start;
        for (int count = 1; header; ++count) {
            at += static_cast<uint64_t>(header->bytes);
            if (count == kRunLength || m_bytes.EndsAt(at) || IsCutAt(at, stream)) {
                return start;
            }
            header = FrameAt(at, &stream);
        }
    }
    return std::nullopt;
}

MpegFrames::Frame MpegFrames::Give(const Header& header, bool followsJunk) {
    const std::span bytes = m_bytes.At(m_nAt, static_cast<size_t>(header.bytes));
    m_frame.assign(bytes.begin(), bytes.end());
    m_nAt += static_cast<uint64_t>(header.bytes);
    m_bytes.Release(m_nAt);
    m_bMetJunk = m_bMetJunk || followsJunk;
    return {m_frame, followsJunk};
}

MpegFrames::Frame MpegFrames::Next() {
    bool followsJunk = false;
    while (!m_bEnded) {
        const std::optional<Header> header = FrameAt(m_nAt, &m_stream);
        if (!header) {
            // Junk, or a frame that the end cuts into, or the end.
            const bool isCut = IsCutAt(m_nAt, m_stream);
            const std::optional<uint64_t> next =
                m_bytes.EndsAt(m_nAt) ? std::nullopt : FindRun(m_nAt + 1, &m_stream);
            if (!next) {
                m_bIsCut = isCut;
                break;
            }
            // Junk that starts where a frame would costs nothing.
            followsJunk = true;
            m_nAt = *next;
            continue;
        }
        const uint64_t end = m_nAt + static_cast<uint64_t>(header->bytes);
        if (m_bytes.EndsAt(end) || FrameAt(end, &m_stream) || IsCutAt(end, m_stream)) {
            return Give(*header, followsJunk);
        }
        const Frame frame = Give(*header, followsJunk);
        const std::optional<uint64_t> next = FindRun(end, &m_stream);
        if (!next) {
            // Nothing but junk follows, such as a tag.
            m_bEnded = true;
            return frame;
        }
        // A frame that the junk cuts into is left out.
        m_bLeftOutAFrame = true;
        followsJunk = true;
        m_nAt = *next;
    }
    m_bEnded = true;
    return {};
}
