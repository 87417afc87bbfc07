#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/readers/ByteInput.h"

/// The bytes of an MPEG audio file around the place where its frames are walked, read once and in order,
/// so that a pipe is never asked again for what it has let go, and a long file costs only the few frames
/// that a search looks ahead over.
class MpegBytes {
public:
    explicit MpegBytes(ByteInput& input) : m_stream(input) {}
    MpegBytes(const MpegBytes&) = delete;
    MpegBytes& operator=(const MpegBytes&) = delete;

    /// The bytes from `offset`, as many as the input holds up to `count`; good until the next call. Nothing
    /// before what was let go is kept, and it reads as the end; what lies before an offset that is asked for
    /// beyond what has been read lets go of all before
    /// it.
    std::span<const uint8_t> At(uint64_t offset, size_t count);
    /// Whether the input ends at `offset`, which may need reading on to find out.
    bool EndsAt(uint64_t offset) { return At(offset, 1).empty(); }
    /// Nothing before `offset` will be asked for again.
    void Release(uint64_t offset);

private:
    ByteStream m_stream;
    std::vector<uint8_t> m_kept;  ///< from `m_nKeptStart` to what has been read
    uint64_t m_nKeptStart = 0;
    bool m_bEnded = false;
};
