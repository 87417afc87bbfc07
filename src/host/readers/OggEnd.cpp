#include "host/readers/OggEnd.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "host/readers/OggPage.h"

namespace {

/// A page holds at most 65,307 bytes, so the first tail holds the last page of a file that ends in one.
/// A file that ends in something else is looked at further back, up to a bound.
constexpr off_t kFirstTailBytes = off_t{1} << 16;
constexpr off_t kMostTailBytes = off_t{1} << 22;
constexpr int kTailGrowth = 4;

}  // namespace

OggEnd FindOggEnd(ByteInput& input, uint32_t serial) {
    if (!input.Size()) {
        return {};
    }
    const auto size = static_cast<off_t>(*input.Size());
    for (off_t tailBytes = kFirstTailBytes;; tailBytes *= kTailGrowth) {
        tailBytes = std::min(tailBytes, size);
        std::vector<uint8_t> tail(static_cast<size_t>(tailBytes));
        if (input.ReadAt(static_cast<uint64_t>(size - tailBytes), tail) < tail.size()) {
            return {};
        }
        std::optional<OggPage> last;
        bool othersSeen = false;
        ForEachPage(tail, true, [&](const OggPage& page) {
            last = page;
            othersSeen |= page.serial != serial;
        });
        if (last && (last->flags & OggPage::kLastOfStream) == 0) {
            return {.granule = std::nullopt, .missing = true};
        }
        if (last && othersSeen) {
            return {};
        }
        if (last) {
            // A page on which no packet ends has no position to declare.
            return {.granule = last->granule >= 0 ? std::optional(last->granule) : std::nullopt};
        }
        if (tailBytes >= std::min<off_t>(size, kMostTailBytes)) {
            return {};
        }
    }
}
