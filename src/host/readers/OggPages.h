#pragma once

#include <ogg/ogg.h>

#include <cstdint>

#include "host/readers/ByteInput.h"

/// The whole pages of an Ogg file in the order of its bytes, found by the container's own library, which
/// checks each page's checksum and skips what lies between pages: junk, or a page that fails its check.
class OggPages {
public:
    /// From `start` on, to the end of the input.
    explicit OggPages(ByteInput& input, uint64_t start = 0);
    ~OggPages();
    OggPages(const OggPages&) = delete;
    OggPages& operator=(const OggPages&) = delete;

    /// Fills `page` with the next whole page, which stays valid until the next call, or answers false at the
    /// end of the input or where its reading fails.
    bool Next(ogg_page& page);

private:
    /// Answers false once nothing more can be read.
    bool Feed();

    ByteStream m_stream;
    ogg_sync_state m_sync{};
    bool m_bAtEnd = false;
};
