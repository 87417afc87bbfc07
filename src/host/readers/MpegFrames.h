#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/readers/ByteInput.h"
#include "host/readers/MpegBytes.h"
#include "host/readers/MpegInfoFrame.h"

/// The frames of an MPEG audio file, one after the other, each checked before it is given: a frame counts
/// only where the next one starts at its end, or the input ends there or inside the next, so that junk that
/// looks like a frame, or a frame that junk cuts into, is passed over, and the stream goes on where frames
/// follow one another again. An info frame at the start is read, not given. Reads the input once, in order,
/// and keeps only the few frames that a search looks ahead over.
class MpegFrames {
public:
    /// Nothing for a file in which neither an info frame nor a run of frames can be found.
    static std::unique_ptr<MpegFrames> Open(ByteInput& input);
    MpegFrames(const MpegFrames&) = delete;
    MpegFrames& operator=(const MpegFrames&) = delete;

    struct Frame {
        std::span<const uint8_t> bytes;  ///< its header with them; empty at the end
        bool followsJunk = false;        ///< it does not follow on from the frame before it
    };
    /// The next frame of sound. Its bytes are good until the next call.
    Frame Next();

    /// What every frame's header tells.
    struct Header {
        int version = 0;  ///< the field as it stands: 3 is MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        int layer = 0;    ///< 1 to 3
        int rateIndex = 0;
        bool isMono = false;
        int bytes = 0;    ///< header and all
        int samples = 0;  ///< a channel's, which the frame holds
        int sampleRate = 0;
    };
    /// Nothing for four bytes that are no frame's header, or one of a free bit rate, which has no length.
    static std::optional<Header> Parse(std::span<const uint8_t, 4> bytes);
    /// The stream's first frame, an info frame or not.
    const Header& Stream() const { return m_stream; }

    /// The sound's frames that the info frame counts, where there is one that does.
    std::optional<int64_t> CountedSamples() const;
    /// The encoder's, where the info frame tells them.
    std::optional<MpegInfoFrame::Gap> Gap() const { return m_info ? m_info->gap : std::nullopt; }

    /// So far: whether a frame followed junk, so that damage was met.
    bool MetJunk() const { return m_bMetJunk; }
    /// So far: whether a frame was left out because junk cut into it.
    bool LeftOutAFrame() const { return m_bLeftOutAFrame; }
    /// At the end: whether the file ends inside a frame, so that the last frame given is not the stream's.
    bool IsCut() const { return m_bIsCut; }

private:
    MpegFrames(ByteInput& input) : m_bytes(input) {}

    /// A frame that starts at `offset`, fits in the file and, where `like` is given, belongs to its stream.
    std::optional<Header> FrameAt(uint64_t offset, const Header* like);
    /// Whether a frame of `like`'s stream starts at `offset` and the end cuts into it.
    bool IsCutAt(uint64_t offset, const Header& like);
    /// The first place from `offset` on where three frames of `like`'s stream (or of the first one's)
    /// follow one another, or frames reach the end; lets go of what it passes over.
    std::optional<uint64_t> FindRun(uint64_t offset, const Header* like);
    /// The frame at `m_nAt`, and moves on past it.
    Frame Give(const Header& header, bool followsJunk);

    MpegBytes m_bytes;
    uint64_t m_nAt = 0;  ///< where the next frame is looked for
    Header m_stream;
    std::optional<MpegInfoFrame> m_info;
    std::vector<uint8_t> m_frame;  ///< the one given last
    bool m_bMetJunk = false;
    bool m_bLeftOutAFrame = false;
    bool m_bIsCut = false;
    bool m_bEnded = false;
};
