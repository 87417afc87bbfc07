#include "host/OggEnd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "host/OggPage.h"

namespace {

/// A page holds at most 65,307 bytes, so the first tail holds the last page of a file that ends in one.
/// A file that ends in something else is looked at further back, up to a bound.
constexpr off_t kFirstTailBytes = off_t{1} << 16;
constexpr off_t kMostTailBytes = off_t{1} << 22;
constexpr int kTailGrowth = 4;

/// Reads whole pieces where it can; answers nothing where the reading fails.
std::optional<std::vector<uint8_t>> ReadTail(int descriptor, off_t fileBytes, off_t tailBytes) {
    std::vector<uint8_t> tail(tailBytes);
    off_t done = 0;
    while (done < tailBytes) {
        const ssize_t got =
            pread(descriptor, tail.data() + done, tailBytes - done, fileBytes - tailBytes + done);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        done += got;
    }
    return tail;
}

}  // namespace

OggEnd FindOggEnd(int descriptor, uint32_t serial) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    for (off_t tailBytes = kFirstTailBytes;; tailBytes *= kTailGrowth) {
        tailBytes = std::min(tailBytes, status.st_size);
        const auto tail = ReadTail(descriptor, status.st_size, tailBytes);
        if (!tail) {
            return {};
        }
        std::optional<OggPage> last;
        bool othersSeen = false;
        ForEachPage(*tail, true, [&](const OggPage& page) {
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
        if (tailBytes >= std::min<off_t>(status.st_size, kMostTailBytes)) {
            return {};
        }
    }
}
