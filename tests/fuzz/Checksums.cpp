#include "fuzz/Checksums.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <optional>
#include <string_view>

#include "host/readers/MpegInfoFrame.h"

namespace {

using namespace std::string_view_literals;

/// A CRC as Ogg and FLAC compute theirs: most significant bit first, from 0, with no final change.
template <typename Word, Word kPolynomial>
Word MsbFirstCrc(std::span<const uint8_t> bytes) {
    constexpr int kTopShift = 8 * sizeof(Word) - 8;
    static constexpr std::array<Word, 256> kTable = [] {
        constexpr Word kTopBit = Word{1} << (8 * sizeof(Word) - 1);
        std::array<Word, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            auto crc = static_cast<Word>(i << kTopShift);
            for (int bit = 0; bit < 8; ++bit) {
                crc = static_cast<Word>((crc & kTopBit) != 0 ? (crc << 1) ^ kPolynomial : crc << 1);
            }
            table[i] = crc;
        }
        return table;
    }();
    Word crc = 0;
    for (const uint8_t byte : bytes) {
        crc = static_cast<Word>((crc << 8) ^ kTable[((crc >> kTopShift) ^ byte) & 0xFF]);
    }
    return crc;
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

uint32_t BigEndian32(std::span<const uint8_t> bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void PutBigEndian16(std::span<uint8_t> to, uint16_t value) {
    to[0] = static_cast<uint8_t>(value >> 8);
    to[1] = static_cast<uint8_t>(value);
}

/// Where what follows an ID3v2 tag at the start begins: 0 without one. Its size has seven bits a byte.
size_t AfterId3Tag(std::span<const uint8_t> bytes) {
    constexpr size_t kTagHeaderBytes = 10;
    constexpr size_t kTagFooterBytes = 10;
    constexpr uint8_t kHasFooter = 0x10;
    if (!StartsWith(bytes, "ID3"sv) || bytes.size() < kTagHeaderBytes) {
        return 0;
    }
    const size_t size = size_t{bytes[6] & 0x7Fu} << 21 | size_t{bytes[7] & 0x7Fu} << 14 |
                        size_t{bytes[8] & 0x7Fu} << 7 | (bytes[9] & 0x7Fu);
    return kTagHeaderBytes + size + ((bytes[5] & kHasFooter) != 0 ? kTagFooterBytes : 0);
}

// An Ogg page: a header of 27 bytes, whose last tells how many lacing values follow it, which add up to
// the body's size. Its checksum covers the whole page with the checksum's own field taken as zero.
constexpr size_t kOggHeaderBytes = 27;
constexpr size_t kOggVersionAt = 4;
constexpr size_t kOggChecksumAt = 22;
constexpr size_t kOggSegmentsAt = 26;
constexpr uint32_t kOggPolynomial = 0x04C11DB7;

void RepairOggPages(std::span<uint8_t> bytes, std::vector<ChecksumField>& written) {
    size_t at = 0;
    while (at + kOggHeaderBytes <= bytes.size()) {
        const std::span<uint8_t> rest = bytes.subspan(at);
        const size_t segments = rest[kOggSegmentsAt];
        if (!StartsWith(rest, "OggS"sv) || rest[kOggVersionAt] != 0 ||
            rest.size() < kOggHeaderBytes + segments) {
            ++at;
            continue;
        }
        const std::span lacing = rest.subspan(kOggHeaderBytes, segments);
        const size_t pageBytes = std::accumulate(lacing.begin(), lacing.end(), kOggHeaderBytes + segments);
        if (rest.size() < pageBytes) {
            ++at;
            continue;
        }
        const std::span<uint8_t> field = rest.subspan(kOggChecksumAt, 4);
        std::ranges::fill(field, 0);
        uint32_t crc = MsbFirstCrc<uint32_t, kOggPolynomial>(rest.first(pageBytes));
        for (uint8_t& byte : field) {
            byte = static_cast<uint8_t>(crc);
            crc >>= 8;
        }
        written.push_back({at + kOggChecksumAt, field.size()});
        at += pageBytes;
    }
}

// A FLAC stream: "fLaC", metadata blocks of a 4-byte header each (the last one flagged), then frames. A
// frame has no length of its own: it ends where the next one begins.
constexpr size_t kMetadataHeaderBytes = 4;
constexpr uint8_t kLastMetadataBlock = 0x80;
constexpr uint8_t kFlacPolynomial8 = 0x07;
constexpr uint16_t kFlacPolynomial16 = 0x8005;
constexpr size_t kFrameChecksumBytes = 2;

/// Where the first frame begins, where the metadata ends within `bytes`.
std::optional<size_t> FlacFramesStart(std::span<const uint8_t> bytes) {
    size_t at = AfterId3Tag(bytes);
    if (at > bytes.size() || !StartsWith(bytes.subspan(at), "fLaC"sv)) {
        return std::nullopt;
    }
    at += 4;
    while (at + kMetadataHeaderBytes <= bytes.size()) {
        const std::span block = bytes.subspan(at, kMetadataHeaderBytes);
        at += kMetadataHeaderBytes + (size_t{block[1]} << 16 | size_t{block[2]} << 8 | block[3]);
        if ((block[0] & kLastMetadataBlock) != 0) {
            return at <= bytes.size() ? std::optional(at) : std::nullopt;
        }
    }
    return std::nullopt;
}

struct FlacFrameHeader {
    size_t checksumAt = 0;  ///< the header's own CRC-8, which follows all of it
    uint64_t number = 0;    ///< of the frame, or of its first sample where `numbersSamples`
    bool numbersSamples = false;
    uint32_t blockSize = 0;  ///< samples of each channel
};

/// A frame header at the start of `bytes`: a sync, no reserved value, and a whole coded number.
std::optional<FlacFrameHeader> ParseFlacFrameHeader(std::span<const uint8_t> bytes) {
    constexpr size_t kFixedBytes = 4;
    constexpr int kReservedBlockSize = 0;
    constexpr int kBlockSizeInByte = 6;
    constexpr int kBlockSizeInWord = 7;
    constexpr int kInvalidRate = 15;
    constexpr int kRateInByte = 12;
    constexpr int kMostChannelAssignment = 10;
    constexpr int kReservedSampleSize = 3;
    if (bytes.size() <= kFixedBytes || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xF8) {
        return std::nullopt;
    }
    const int blockCode = bytes[2] >> 4;
    const int rateCode = bytes[2] & 0x0F;
    if (blockCode == kReservedBlockSize || rateCode == kInvalidRate ||
        bytes[3] >> 4 > kMostChannelAssignment || ((bytes[3] >> 1) & 7) == kReservedSampleSize ||
        (bytes[3] & 1) != 0) {
        return std::nullopt;
    }
    FlacFrameHeader header;
    header.numbersSamples = (bytes[1] & 1) != 0;
    // The number is coded as UTF-8 is, stretched to seven bytes.
    const uint8_t lead = bytes[kFixedBytes];
    const int ones = std::countl_one(lead);
    if (ones == 1 || ones == 8) {
        return std::nullopt;
    }
    const size_t following = ones == 0 ? 0 : static_cast<size_t>(ones - 1);
    size_t at = kFixedBytes + 1;
    if (bytes.size() < at + following) {
        return std::nullopt;
    }
    header.number = lead & (0x7Fu >> ones);
    for (const uint8_t byte : bytes.subspan(at, following)) {
        if ((byte & 0xC0) != 0x80) {
            return std::nullopt;
        }
        header.number = header.number << 6 | (byte & 0x3Fu);
    }
    at += following;
    const size_t sizeBytes = blockCode == kBlockSizeInByte ? 1 : blockCode == kBlockSizeInWord ? 2 : 0;
    const size_t rateBytes = rateCode < kRateInByte ? 0 : rateCode == kRateInByte ? 1 : 2;
    if (bytes.size() <= at + sizeBytes + rateBytes) {
        return std::nullopt;
    }
    constexpr uint32_t kShortBlock = 192;
    constexpr uint32_t kBlockOf576 = 576;
    constexpr uint32_t kBlockOf256 = 256;
    constexpr int kFirstPowerOf256 = 8;
    header.blockSize = blockCode == 1                  ? kShortBlock
                       : blockCode < kBlockSizeInByte  ? kBlockOf576 << (blockCode - 2)
                       : blockCode == kBlockSizeInByte ? bytes[at] + 1u
                       : blockCode == kBlockSizeInWord ? (uint32_t{bytes[at]} << 8 | bytes[at + 1]) + 1u
                                                       : kBlockOf256 << (blockCode - kFirstPowerOf256);
    header.checksumAt = at + sizeBytes + rateBytes;
    return header;
}

/// The checksums of a frame that ends where `frame` does, or is cut short there.
void RepairFlacFrame(std::span<uint8_t> frame, size_t offset, std::vector<ChecksumField>& written) {
    const size_t checksumAt = ParseFlacFrameHeader(frame)->checksumAt;
    frame[checksumAt] = MsbFirstCrc<uint8_t, kFlacPolynomial8>(frame.first(checksumAt));
    written.push_back({offset + checksumAt, 1});
    if (frame.size() >= checksumAt + 1 + kFrameChecksumBytes) {
        const size_t end = frame.size() - kFrameChecksumBytes;
        PutBigEndian16(frame.subspan(end), MsbFirstCrc<uint16_t, kFlacPolynomial16>(frame.first(end)));
        written.push_back({offset + end, kFrameChecksumBytes});
    }
}

void RepairFlacFrames(std::span<uint8_t> bytes, std::vector<ChecksumField>& written) {
    const std::optional<size_t> start = FlacFramesStart(bytes);
    if (!start) {
        return;
    }
    // A frame header may also stand by chance inside a frame's coded sound. The one that truly follows is
    // taken as where the frame before ends: the first one, one whose header checks, or one that carries the
    // number that comes next, which a change elsewhere in its header leaves.
    std::optional<size_t> frameAt;
    std::optional<uint64_t> nextNumber;
    for (size_t at = *start; at + 1 < bytes.size(); ++at) {
        const std::optional<FlacFrameHeader> header = ParseFlacFrameHeader(bytes.subspan(at));
        if (!header || !(at == *start || header->number == nextNumber ||
                         MsbFirstCrc<uint8_t, kFlacPolynomial8>(bytes.subspan(at, header->checksumAt)) ==
                             bytes[at + header->checksumAt])) {
            continue;
        }
        if (frameAt) {
            RepairFlacFrame(bytes.subspan(*frameAt, at - *frameAt), *frameAt, written);
        }
        frameAt = at;
        nextNumber = header->number + (header->numbersSamples ? header->blockSize : 1);
        at += header->checksumAt;
    }
    if (frameAt) {
        RepairFlacFrame(bytes.subspan(*frameAt), *frameAt, written);
    }
}

// An MP3 file's first frame may be an info frame: after the header and the side information, "Xing" or
// "Info", flags, the fields that they name and then an encoder's tag, whose last two bytes are a CRC-16 of
// the frame up to them.
constexpr size_t kMpegHeaderBytes = 4;
constexpr size_t kMpegCheckBytes = 2;
constexpr int kMpeg1 = 3;
constexpr int kReservedVersion = 1;
constexpr int kLayer3 = 1;
constexpr int kMono = 3;
/// By whether the frame is MPEG-1, then whether it is mono.
constexpr std::array<std::array<size_t, 2>, 2> kSideBytes = {{{17, 9}, {32, 17}}};
constexpr size_t kInfoHeaderBytes = 8;
/// The info frame's optional fields, by their flags: frames, bytes, table of contents, quality.
constexpr std::array<size_t, 4> kInfoFieldBytes = {4, 4, 100, 4};
constexpr size_t kEncoderNameBytes = 9;
constexpr size_t kEncoderTagChecksumAt = 34;

void RepairMpegTag(std::span<uint8_t> bytes, std::vector<ChecksumField>& written) {
    const size_t frameAt = AfterId3Tag(bytes);
    if (frameAt + kMpegHeaderBytes > bytes.size()) {
        return;
    }
    const std::span<uint8_t> frame = bytes.subspan(frameAt);
    const int version = (frame[1] >> 3) & 3;
    if (frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0 || version == kReservedVersion ||
        ((frame[1] >> 1) & 3) != kLayer3) {
        return;
    }
    const bool hasCheck = (frame[1] & 1) == 0;
    const size_t infoAt = kMpegHeaderBytes + (hasCheck ? kMpegCheckBytes : 0) +
                          kSideBytes[version == kMpeg1 ? 1 : 0][frame[3] >> 6 == kMono ? 1 : 0];
    if (frame.size() < infoAt + kInfoHeaderBytes ||
        !(StartsWith(frame.subspan(infoAt), "Xing"sv) || StartsWith(frame.subspan(infoAt), "Info"sv))) {
        return;
    }
    const uint32_t flags = BigEndian32(frame.subspan(infoAt + 4));
    size_t tagAt = infoAt + kInfoHeaderBytes;
    for (size_t field = 0; field < kInfoFieldBytes.size(); ++field) {
        tagAt += (flags >> field & 1) != 0 ? kInfoFieldBytes[field] : 0;
    }
    const size_t checksumAt = tagAt + kEncoderTagChecksumAt;
    // An encoder's tag begins with its name, in letters.
    if (frame.size() < checksumAt + 2 ||
        !std::all_of(frame.begin() + tagAt, frame.begin() + tagAt + kEncoderNameBytes,
                     [](uint8_t c) { return c >= ' ' && c <= '~'; })) {
        return;
    }
    PutBigEndian16(frame.subspan(checksumAt), EncoderTagCrc(frame.first(checksumAt)));
    written.push_back({frameAt + checksumAt, 2});
}

}  // namespace

std::vector<ChecksumField> RepairChecksums(std::span<uint8_t> bytes) {
    std::vector<ChecksumField> written;
    RepairOggPages(bytes, written);
    RepairFlacFrames(bytes, written);
    RepairMpegTag(bytes, written);
    return written;
}
