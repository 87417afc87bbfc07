#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

/// A page of an Ogg file: the piece that its streams are cut into, each with a checksum of its own, so that a
/// reader can tell a whole page from a damaged one and find the next page after damage.
struct OggPage {
    /// Header type flags.
    static constexpr uint8_t kFirstOfStream = 0x02;
    static constexpr uint8_t kLastOfStream = 0x04;
    /// The granule position of a page on which no packet ends.
    static constexpr int64_t kNoGranule = -1;

    uint8_t flags = 0;
    /// In the stream's own units (samples of one channel); `kNoGranule` where no packet ends on the page.
    int64_t granule = kNoGranule;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    size_t bytes = 0;  ///< header and body
};

/// Calls `onPage` for each whole page in `bytes` with the right checksum, in order, and skips what lies
/// between them. Answers where the unread rest begins: at a page that `bytes` end in the middle of, unless
/// `atEnd` says that no more bytes follow, in which case such a page is damage like any other and the rest is
/// empty.
size_t ForEachPage(std::span<const uint8_t> bytes, bool atEnd,
                   const std::function<void(const OggPage&)>& onPage);
