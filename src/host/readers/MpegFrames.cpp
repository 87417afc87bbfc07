#include "host/readers/MpegFrames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

/// Big enough for a run of frames behind a search; a few of them are kept before it.
constexpr size_t kWindowBytes = size_t{1} << 20;
constexpr off_t kBytesKeptBefore = off_t{1} << 16;

constexpr size_t kHeaderBytes = 4;
constexpr size_t kCheckBytes = 2;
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

/// The side information that lies between a layer 3 frame's header and an info frame's tag: by whether the
/// frame is MPEG-1, then whether it is mono.
constexpr std::array<std::array<int, 2>, 2> kSideBytes = {{{17, 9}, {32, 17}}};
constexpr uint32_t kTagCountsFrames = 1;

}  // namespace

std::optional<MpegFrames::Header> MpegFrames::Parse(std::span<const unsigned char, 4> bytes) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    Header header;
    header.version = (bytes[1] >> 3) & 3;
    header.layer = 4 - ((bytes[1] >> 1) & 3);
    header.hasCheck = (bytes[1] & 1) == 0;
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
    const int sampleRate = kSampleRates[header.version][header.rateIndex];
    // Layer 1 counts in slots of four bytes; layer 3 outside MPEG-1 has half as many samples a frame.
    constexpr int kLayer1Samples = 384;
    constexpr int kSamples = 1152;
    constexpr int kBitsInByte = 8;
    if (header.layer == 1) {
        constexpr int kSlotBytes = 4;
        header.samples = kLayer1Samples;
        header.bytes =
            (kLayer1Samples / (kBitsInByte * kSlotBytes) * bitsPerSecond / sampleRate + padding) * kSlotBytes;
    } else {
        header.samples = header.layer == 3 && !isMpeg1 ? kSamples / 2 : kSamples;
        header.bytes = header.samples / kBitsInByte * bitsPerSecond / sampleRate + padding;
    }
    return header;
}

std::unique_ptr<MpegFrames> MpegFrames::Open(ByteInput& input) {
    std::unique_ptr<MpegFrames> frames(new MpegFrames(input));
    // The stream starts after its ID3v2 tags, whose sizes have seven bits a byte.
    off_t& at = frames->m_nAt;
    for (int i = 0; i < kMostTags; ++i) {
        const std::span tag = frames->Bytes(at, kTagHeaderBytes);
        if (tag.size() < kTagHeaderBytes || std::memcmp(tag.data(), "ID3", 3) != 0) {
            break;
        }
        constexpr unsigned char kHasFooter = 0x10;
        const off_t size = off_t{tag[6] & 0x7F} << 21 | off_t{tag[7] & 0x7F} << 14 |
                           off_t{tag[8] & 0x7F} << 7 | (tag[9] & 0x7F);
        at += static_cast<off_t>(kTagHeaderBytes) + size + ((tag[5] & kHasFooter) != 0 ? kTagFooterBytes : 0);
    }
    const std::optional<off_t> start = frames->FindRun(at, nullptr);
    if (!start) {
        return nullptr;
    }
    at = *start;
    frames->m_stream = frames->HeaderAt(at, nullptr);
    if (const std::optional<int64_t> count = frames->InfoFrameCount(at, *frames->m_stream)) {
        frames->m_nCountedSamples = *count * frames->m_stream->samples;
    }
    return frames;
}

std::span<const unsigned char> MpegFrames::Bytes(off_t offset, size_t count) {
    const auto inWindow = [&] {
        return offset >= m_nWindowStart &&
               offset + static_cast<off_t>(count) <= m_nWindowStart + static_cast<off_t>(m_window.size());
    };
    if (!inWindow()) {
        m_nWindowStart = std::max<off_t>(offset - kBytesKeptBefore, 0);
        m_window.resize(kWindowBytes);
        m_window.resize(m_input.ReadAt(static_cast<uint64_t>(m_nWindowStart), m_window));
        m_input.Release(static_cast<uint64_t>(m_nWindowStart));
    }
    const off_t from = std::clamp<off_t>(offset - m_nWindowStart, 0, static_cast<off_t>(m_window.size()));
    const size_t length = std::min(count, m_window.size() - static_cast<size_t>(from));
    return std::span(m_window).subspan(static_cast<size_t>(from), length);
}

std::optional<MpegFrames::Header> MpegFrames::HeaderAt(off_t offset, const Header* like) {
    const std::span bytes = Bytes(offset, kHeaderBytes);
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    const std::optional<Header> header = Parse(bytes.first<kHeaderBytes>());
    if (!header ||
        Bytes(offset, static_cast<size_t>(header->bytes)).size() < static_cast<size_t>(header->bytes)) {
        return std::nullopt;
    }
    if (like != nullptr && (header->version != like->version || header->layer != like->layer ||
                            header->rateIndex != like->rateIndex || header->isMono != like->isMono)) {
        return std::nullopt;
    }
    return header;
}

std::optional<off_t> MpegFrames::FindRun(off_t offset, const Header* like) {
    for (off_t start = offset; Bytes(start, kHeaderBytes).size() == kHeaderBytes; ++start) {
        std::optional<Header> header = HeaderAt(start, like);
        if (!header) {
            continue;
        }
        const Header first = *header;
        off_t at = start;
        for (int count = 1; header; ++count) {
            at += header->bytes;
            if (IsEnd(at) || count == kRunLength) {
                return start;
            }
            header = HeaderAt(at, like != nullptr ? like : &first);
        }
    }
    return std::nullopt;
}

std::optional<off_t> MpegFrames::FindRunInStream(off_t offset) {
    // No run starts between where the last search began and what it found.
    if (m_lastSearch && offset >= m_lastSearch->from &&
        (!m_lastSearch->found || offset <= *m_lastSearch->found)) {
        return m_lastSearch->found;
    }
    m_lastSearch = {offset, FindRun(offset, &*m_stream)};
    return m_lastSearch->found;
}

std::optional<int64_t> MpegFrames::InfoFrameCount(off_t offset, const Header& header) {
    if (header.layer != 3) {
        return std::nullopt;
    }
    const size_t side = kSideBytes[header.version == kMpeg1 ? 1 : 0][header.isMono ? 1 : 0];
    const off_t tagAt =
        offset + static_cast<off_t>(kHeaderBytes + (header.hasCheck ? kCheckBytes : 0) + side);
    constexpr size_t kTagBytes = 12;
    const std::span tag = Bytes(tagAt, kTagBytes);
    if (tag.size() < kTagBytes ||
        (std::memcmp(tag.data(), "Xing", 4) != 0 && std::memcmp(tag.data(), "Info", 4) != 0)) {
        return std::nullopt;
    }
    const auto word = [&](size_t at) {
        return uint32_t{tag[at]} << 24 | uint32_t{tag[at + 1]} << 16 | uint32_t{tag[at + 2]} << 8 |
               tag[at + 3];
    };
    return (word(4) & kTagCountsFrames) != 0 ? std::optional<int64_t>(word(8)) : std::nullopt;
}

MpegFrames::Frame MpegFrames::Next() {
    bool followsJunk = false;
    while (!m_bEnded && !IsEnd(m_nAt)) {
        const std::optional<Header> header = HeaderAt(m_nAt, &*m_stream);
        const off_t end = header ? m_nAt + header->bytes : m_nAt;
        if (header && (IsEnd(end) || HeaderAt(end, &*m_stream))) {
            return {Bytes(std::exchange(m_nAt, end), static_cast<size_t>(header->bytes)), followsJunk};
        }
        const std::optional<off_t> next = FindRunInStream(header ? end : m_nAt + 1);
        if (header && !next) {
            // Nothing but junk follows, such as a tag.
            return {Bytes(std::exchange(m_nAt, end), static_cast<size_t>(header->bytes)), followsJunk};
        }
        if (!next) {
            // Junk to the end, or a frame that the end cuts into.
            const std::span bytes = Bytes(m_nAt, kHeaderBytes);
            m_bIsCut = bytes.size() < kHeaderBytes ? !bytes.empty() && bytes[0] == 0xFF
                                                   : Parse(bytes.first<kHeaderBytes>()).has_value();
            break;
        }
        // A frame that the junk cuts into is left out; junk that starts where a frame would costs nothing.
        m_bLeftOutAFrame = m_bLeftOutAFrame || header.has_value();
        followsJunk = true;
        m_nAt = *next;
    }
    m_bEnded = true;
    return {};
}
