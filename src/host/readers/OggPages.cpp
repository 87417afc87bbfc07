#include "host/readers/OggPages.h"

#include <algorithm>

namespace {

constexpr long kPieceBytes = long{1} << 16;
/// A header of 27 bytes and 255 segments of 255 bytes each.
constexpr long kMostPageBytes = 27 + 255 + 255 * 255;

}  // namespace

OggPages::OggPages(ByteInput& input, uint64_t start) : m_stream(input, start) {
    ogg_sync_init(&m_sync);
}

OggPages::~OggPages() {
    ogg_sync_clear(&m_sync);
}

bool OggPages::Next(ogg_page& page) {
    while (true) {
        const long found = ogg_sync_pageseek(&m_sync, &page);
        if (found > 0) {
            return true;
        }
        // Below zero, bytes were skipped; at zero, the library waits for more.
        if (found == 0 && !Feed()) {
            return false;
        }
    }
}

bool OggPages::Feed() {
    if (m_bAtEnd) {
        return false;
    }
    char* room = ogg_sync_buffer(&m_sync, kPieceBytes);
    if (room == nullptr) {
        return false;
    }
    const size_t got = m_stream.Read({reinterpret_cast<uint8_t*>(room), kPieceBytes});
    if (got > 0) {
        ogg_sync_wrote(&m_sync, static_cast<long>(got));
        return true;
    }
    // The library waits for the rest of whatever begins like a page, which may claim more than the input
    // holds and hide whole pages after its start. Zeros in place of that rest let the library check it, fail
    // it and go on.
    m_bAtEnd = true;
    room = ogg_sync_buffer(&m_sync, kMostPageBytes);
    if (room == nullptr) {
        return false;
    }
    std::fill_n(room, kMostPageBytes, '\0');
    ogg_sync_wrote(&m_sync, kMostPageBytes);
    return true;
}
