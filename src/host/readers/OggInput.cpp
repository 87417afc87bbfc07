#include "host/readers/OggInput.h"

#include <algorithm>
#include <cerrno>

#include "host/readers/OggPage.h"

namespace {

/// A link multiplexes few streams; pages of any more are not looked over.
constexpr size_t kMostStreams = 64;

}  // namespace

size_t OggInput::Read(std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size() && (!m_unread.empty() || ReadPiece())) {
        const size_t run = std::min(bytes.size() - done, m_unread.size());
        std::ranges::copy(m_unread.first(run), bytes.begin() + done);
        m_unread = m_unread.subspan(run);
        done += run;
    }
    return done;
}

bool OggInput::ReadPiece() {
    if (m_bAtEnd) {
        return false;
    }
    const size_t got = m_stream.Read(m_piece);
    m_bFailed = got == 0 && m_stream.Input().Error() != 0;
    m_bAtEnd = got == 0;
    m_unread = std::span(m_piece).first(got);
    WatchPiece(m_bAtEnd);
    return !m_unread.empty();
}

void OggInput::WatchPiece(bool atEnd) {
    m_unwatched.insert(m_unwatched.end(), m_unread.begin(), m_unread.end());
    const size_t rest = ForEachPage(m_unwatched, atEnd, [&](const OggPage& page) { Watch(page); });
    m_unwatched.erase(m_unwatched.begin(), m_unwatched.begin() + static_cast<std::ptrdiff_t>(rest));
}

void OggInput::Watch(const OggPage& page) {
    const bool first = (page.flags & OggPage::kFirstOfStream) != 0;
    if (first && !m_bInFirstPages) {
        // A link begins once every stream of the one before has ended.
        m_bDamaged |= std::ranges::any_of(m_streams, [](const StreamPlace& place) { return !place.ended; });
        m_streams.clear();
    }
    m_bInFirstPages = first;
    auto place = std::ranges::find(m_streams, page.serial, &StreamPlace::serial);
    if (place == m_streams.end() && m_streams.size() < kMostStreams) {
        // A stream whose first page is missing shows it by the number of the next.
        place = m_streams.insert(place, {.serial = page.serial});
    }
    if (place != m_streams.end()) {
        m_bDamaged |= page.sequence != place->nextSequence;
        place->nextSequence = page.sequence + 1;
        if (page.granule != OggPage::kNoGranule) {
            m_bDamaged |= page.granule < place->granule;
            place->granule = page.granule;
        }
        place->ended = (page.flags & OggPage::kLastOfStream) != 0;
    }
}
