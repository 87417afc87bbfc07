#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/readers/ByteInput.h"

/// The frames of an MPEG audio file, one after the other, each checked before it is given: a frame counts
/// only where the next one starts at its end, so that junk that looks like a frame, or a frame that junk
/// cuts into, is passed over, and the stream goes on where frames follow one another again. Reads the input
/// a piece at a time, and lets go of what lies well behind.
class MpegFrames {
public:
    /// Nothing for a file in which no run of frames can be found.
    static std::unique_ptr<MpegFrames> Open(ByteInput& input);
    MpegFrames(const MpegFrames&) = delete;
    MpegFrames& operator=(const MpegFrames&) = delete;

    struct Frame {
        std::span<const unsigned char> bytes;  ///< its header with them; empty at the end
        bool followsJunk = false;              ///< it does not follow on from the frame before it
    };
    /// The next frame. Its bytes are good until the next call.
    Frame Next();

    /// The sound's frames that the first frame counts, where it is an info frame that does.
    std::optional<int64_t> CountedSamples() const { return m_nCountedSamples; }
    /// So far: whether a frame was left out because junk cut into it.
    bool LeftOutAFrame() const { return m_bLeftOutAFrame; }
    /// At the end: whether the file ends inside a frame, so that the last frame given is not the stream's.
    bool IsCut() const { return m_bIsCut; }

    /// What a frame's header tells.
    struct Header {
        int version = 0;  ///< the field as it stands: 3 is MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        int layer = 0;    ///< 1 to 3
        int rateIndex = 0;
        bool isMono = false;
        bool hasCheck = false;
        int bytes = 0;    ///< header and all
        int samples = 0;  ///< a channel's, which the frame holds
    };
    /// Nothing for four bytes that are no frame's header, or one of a free bit rate, which has no length.
    static std::optional<Header> Parse(std::span<const unsigned char, 4> bytes);

private:
    explicit MpegFrames(ByteInput& input) : m_input(input) {}

    /// The bytes from `offset`, as many as are there up to `count`.
    std::span<const unsigned char> Bytes(off_t offset, size_t count);
    /// A frame that starts at `offset`, fits in the file and, where `like` is given, belongs to its stream.
    std::optional<Header> HeaderAt(off_t offset, const Header* like);
    /// The first place from `offset` on where three frames follow one another, or frames reach the end.
    std::optional<off_t> FindRun(off_t offset, const Header* like);
    /// The same within the stream, which asks again from places that the last search passed over: it answers
    /// them from that search, so that a file full of lone frames is still read in one pass.
    std::optional<off_t> FindRunInStream(off_t offset);
    /// The frames that an info frame at `offset` counts, where it is one that does.
    std::optional<int64_t> InfoFrameCount(off_t offset, const Header& header);

    /// Whether the input ends at `offset`.
    bool IsEnd(off_t offset) { return Bytes(offset, 1).empty(); }

    ByteInput& m_input;
    std::vector<unsigned char> m_window;
    off_t m_nWindowStart = 0;
    off_t m_nAt = 0;                 ///< where the next frame is looked for
    std::optional<Header> m_stream;  ///< its first frame
    struct Search {
        off_t from = 0;
        std::optional<off_t> found;
    };
    std::optional<Search> m_lastSearch;
    std::optional<int64_t> m_nCountedSamples;
    bool m_bLeftOutAFrame = false;
    bool m_bIsCut = false;
    bool m_bEnded = false;
};
