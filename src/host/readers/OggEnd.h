#pragma once

#include <cstdint>
#include <optional>

#include "host/readers/ByteInput.h"

/// How an Ogg stream's pages say that it ends, read from the file's last pages as they stand and not from a
/// decoder's view, which damage earlier in the file can mislead.
struct OggEnd {
    /// The granule position of the stream's last page, where that page is whole and marks the end.
    std::optional<int64_t> granule;
    /// The file's last whole page does not mark the end of its stream: the file was cut short, or its last
    /// page is damaged.
    bool missing = false;
};

/// The end of the stream `serial` in a plain file. Only the file's tail is read, a little at first and more
/// where that holds no whole page. A tail that holds pages of other streams too (the file is chained or
/// multiplexed) declares no granule position. Nothing is known of a file that is not plain, or of one whose
/// tail holds no page at all.
OggEnd FindOggEnd(ByteInput& input, uint32_t serial);
