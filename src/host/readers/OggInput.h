#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/readers/ByteInput.h"

struct OggPage;

/// An Ogg file's bytes as a codec library asks for them, in order and never again, read from the file in
/// large pieces. Each piece is looked over for damage to the file's pages, because the libraries do not
/// always report the frames that they lose to it.
class OggInput {
public:
    explicit OggInput(ByteInput& input) : m_stream(input), m_piece(kPieceBytes) {}
    OggInput(const OggInput&) = delete;
    OggInput& operator=(const OggInput&) = delete;

    /// Fills the start of `bytes` and answers how much: less only at the end of the file or where the
    /// reading fails.
    size_t Read(std::span<uint8_t> bytes);
    /// Whether, in what has been read so far, a page of a stream went missing, or one gave a granule position
    /// before that of the page before it, which the libraries take as the end and drop what follows. What
    /// has been read is ahead of what the library has handed on, by a piece at most.
    bool Damaged() const { return m_bDamaged; }
    /// Whether the end came where reading failed.
    bool Failed() const { return m_bFailed; }
    /// For reading elsewhere in a plain file.
    ByteInput& Bytes() const { return m_stream.Input(); }

private:
    static constexpr size_t kPieceBytes = size_t{1} << 18;

    /// Answers false at the end, or where the reading fails.
    bool ReadPiece();
    void WatchPiece(bool atEnd);
    void Watch(const OggPage& page);

    struct StreamPlace {
        uint32_t serial = 0;
        uint32_t nextSequence = 0;
        int64_t granule = -1;  ///< the latest that a page gave
        bool ended = false;
    };

    ByteStream m_stream;
    std::vector<uint8_t> m_piece;
    std::span<const uint8_t> m_unread;   ///< of `m_piece`, not yet handed to the library
    std::vector<uint8_t> m_unwatched;    ///< the start of a page whose rest is in the next piece
    std::vector<StreamPlace> m_streams;  ///< of the link being read
    bool m_bInFirstPages = false;        ///< of a link, which begins all of its streams
    bool m_bAtEnd = false;
    bool m_bDamaged = false;
    bool m_bFailed = false;
};
