#include "host/readers/OggEnd.h"

#include <algorithm>

#include "host/readers/OggPages.h"

namespace {

/// A page holds at most 65,307 bytes, so this holds the last page of a file that ends in one. A file that
/// ends in something else gets no figure: looking further back for pages can cost as much as the reading.
constexpr uint64_t kTailBytes = uint64_t{1} << 16;

}  // namespace

std::optional<int64_t> OggEndGranule(ByteInput& input, int serial) {
    if (!input.Size()) {
        return std::nullopt;
    }
    OggPages pages(input, *input.Size() - std::min(*input.Size(), kTailBytes));
    ogg_page page;
    std::optional<int64_t> granule;
    bool othersSeen = false;
    while (pages.Next(page)) {
        othersSeen |= ogg_page_serialno(&page) != serial;
        // Only a page that ends the stream declares its length.
        granule = ogg_page_eos(&page) != 0 && ogg_page_granulepos(&page) >= 0
                      ? std::optional(ogg_page_granulepos(&page))
                      : std::nullopt;
    }
    return othersSeen ? std::nullopt : granule;
}
