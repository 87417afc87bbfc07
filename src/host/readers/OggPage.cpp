#include "host/readers/OggPage.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

constexpr std::array<uint8_t, 4> kCapture = {'O', 'g', 'g', 'S'};
constexpr size_t kHeaderBytes = 27;
constexpr size_t kVersionAt = 4;
constexpr size_t kFlagsAt = 5;
constexpr size_t kGranuleAt = 6;
constexpr size_t kSerialAt = 14;
constexpr size_t kSequenceAt = 18;
constexpr size_t kChecksumAt = 22;
constexpr size_t kSegmentsAt = 26;

/// Ogg's CRC-32: polynomial 0x04c11db7, most significant bit first, no reflection, starting from 0.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    constexpr uint32_t kPolynomial = 0x04c11db7;
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
        }
        table[i] = crc;
    }
    return table;
}();

uint32_t Crc(uint32_t crc, std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
        crc = (crc << 8) ^ kCrcTable[(crc >> 24) ^ byte];
    }
    return crc;
}

template <typename Word>
Word LittleEndian(std::span<const uint8_t> bytes, size_t at) {
    Word word = 0;
    for (size_t i = 0; i < sizeof(Word); ++i) {
        word |= static_cast<Word>(bytes[at + i]) << (8 * i);
    }
    return word;
}

enum class Found { Page, Short, Nothing };

/// What lies at the start of `bytes`, which begin with the capture pattern.
Found PageAt(std::span<const uint8_t> bytes, OggPage& page) {
    if (bytes.size() < kHeaderBytes) {
        return Found::Short;
    }
    if (bytes[kVersionAt] != 0) {
        return Found::Nothing;
    }
    const size_t segments = bytes[kSegmentsAt];
    if (bytes.size() < kHeaderBytes + segments) {
        return Found::Short;
    }
    const auto lacing = bytes.subspan(kHeaderBytes, segments);
    page.bytes = std::accumulate(lacing.begin(), lacing.end(), kHeaderBytes + segments);
    if (bytes.size() < page.bytes) {
        return Found::Short;
    }
    constexpr std::array<uint8_t, 4> kUnsummed{};
    uint32_t crc = Crc(0, bytes.first(kChecksumAt));
    crc = Crc(crc, kUnsummed);
    crc = Crc(crc, bytes.subspan(kChecksumAt + 4, page.bytes - kChecksumAt - 4));
    if (crc != LittleEndian<uint32_t>(bytes, kChecksumAt)) {
        return Found::Nothing;
    }
    page.flags = bytes[kFlagsAt];
    page.granule = LittleEndian<int64_t>(bytes, kGranuleAt);
    page.serial = LittleEndian<uint32_t>(bytes, kSerialAt);
    page.sequence = LittleEndian<uint32_t>(bytes, kSequenceAt);
    return Found::Page;
}

}  // namespace

size_t ForEachPage(std::span<const uint8_t> bytes, bool atEnd,
                   const std::function<void(const OggPage&)>& onPage) {
    size_t at = 0;
    while (true) {
        const auto rest = bytes.subspan(at);
        const auto capture = std::ranges::search(rest, kCapture);
        if (capture.empty()) {
            // They may end in the start of a capture pattern.
            return atEnd ? bytes.size() : bytes.size() - std::min(rest.size(), kCapture.size() - 1);
        }
        at += capture.begin() - rest.begin();
        OggPage page;
        switch (PageAt(bytes.subspan(at), page)) {
            case Found::Page:
                onPage(page);
                at += page.bytes;
                break;
            case Found::Short:
                if (!atEnd) {
                    return at;
                }
                ++at;
                break;
            case Found::Nothing: ++at; break;
        }
    }
}
