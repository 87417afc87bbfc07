#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

/// Interleaved frames that a decoder has made and not yet handed on: it makes them a packet or a frame at a
/// time, and the reader takes them in any amounts. Silence is kept as a count, so that a long gap costs no
/// memory.
class PendingFrames {
public:
    explicit PendingFrames(int channels) : m_nChannels(static_cast<size_t>(channels)) {}

    void Append(std::span<const float> samples);
    void Append(std::vector<float>&& samples);
    void AppendSilence(int64_t frames);

    /// Samples not yet handed on.
    size_t Size() const { return m_nSize; }

    /// Fills `samples` with whole frames, from those pending and, while room is left, from those that
    /// `refill` appends; it answers false once nothing more will come. The last `keep()` samples pending are
    /// held back: once nothing more comes, those still held back are never handed on. Answers the frames
    /// filled.
    template <typename Refill, typename Keep>
    int64_t Fill(std::span<float> samples, Refill&& refill, Keep&& keep) {
        samples = samples.first(samples.size() / m_nChannels * m_nChannels);
        size_t filled = 0;
        while (filled < samples.size()) {
            const size_t kept = std::min<size_t>(keep(), m_nSize);
            if (m_nSize > kept) {
                filled += Take(samples.subspan(filled), m_nSize - kept);
            } else if (m_bEnded) {
                break;
            } else if (!refill()) {
                m_bEnded = true;
                DropLast(std::min<size_t>(keep(), m_nSize));
            }
        }
        return static_cast<int64_t>(filled / m_nChannels);
    }
    template <typename Refill>
    int64_t Fill(std::span<float> samples, Refill&& refill) {
        return Fill(samples, std::forward<Refill>(refill), [] { return size_t{0}; });
    }

private:
    /// Moves at most `most` samples into `to`, answers how many.
    size_t Take(std::span<float> to, size_t most);
    void DropLast(size_t samples);

    struct Piece {
        size_t silence = 0;  ///< samples, before `samples`
        std::vector<float> samples;
        size_t start = 0;  ///< of `samples`, already handed on
    };

    const size_t m_nChannels;
    std::deque<Piece> m_pieces;
    size_t m_nSize = 0;
    bool m_bEnded = false;
};
