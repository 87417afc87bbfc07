#include "host/readers/OggEnd.h"

#include <algorithm>

#include "host/readers/OggPages.h"

namespace {

/// A page holds at most 65,307 bytes, so the first tail holds the last page of a file that ends in one.
/// A file that ends in something else is looked at further back, up to a bound.
constexpr uint64_t kFirstTailBytes = uint64_t{1} << 16;
constexpr uint64_t kMostTailBytes = uint64_t{1} << 22;
constexpr uint64_t kTailGrowth = 4;

}  // namespace

std::optional<int64_t> OggEndGranule(ByteInput& input, int serial) {
    if (!input.Size()) {
        return std::nullopt;
    }
    const uint64_t size = *input.Size();
    for (uint64_t tailBytes = kFirstTailBytes;; tailBytes *= kTailGrowth) {
        tailBytes = std::min(tailBytes, size);
        OggPages pages(input, size - tailBytes);
        ogg_page page;
        std::optional<int64_t> granule;
        bool found = false;
        bool othersSeen = false;
        while (pages.Next(page)) {
            found = true;
            othersSeen |= ogg_page_serialno(&page) != serial;
            // Only a page that ends the stream declares its length.
            granule = ogg_page_eos(&page) != 0 && ogg_page_granulepos(&page) >= 0
                          ? std::optional(ogg_page_granulepos(&page))
                          : std::nullopt;
        }
        if (found) {
            return othersSeen ? std::nullopt : granule;
        }
        if (tailBytes >= std::min(size, kMostTailBytes)) {
            return std::nullopt;
        }
    }
}
