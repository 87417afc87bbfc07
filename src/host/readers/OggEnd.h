#pragma once

#include <cstdint>
#include <optional>

#include "host/readers/ByteInput.h"

/// The granule position of the last page of the stream `serial` in a plain file, read from the file's tail
/// before the reading gets there, for progress: a claim, which the reading checks. Only the tail is read, as
/// much as a page holds. Nothing where the tail holds pages of other streams (the file is chained or
/// multiplexed), where its last page does not end the stream, or for a file that is not plain.
std::optional<int64_t> OggEndGranule(ByteInput& input, int serial);
