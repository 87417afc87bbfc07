#include "host/readers/PendingFrames.h"

void PendingFrames::Append(std::span<const float> samples) {
    Append(std::vector<float>(samples.begin(), samples.end()));
}

void PendingFrames::Append(std::vector<float>&& samples) {
    if (samples.empty()) {
        return;
    }
    m_nSize += samples.size();
    m_pieces.push_back({.silence = 0, .samples = std::move(samples), .start = 0});
}

void PendingFrames::AppendSilence(int64_t frames) {
    if (frames <= 0) {
        return;
    }
    const size_t samples = static_cast<size_t>(frames) * m_nChannels;
    m_nSize += samples;
    m_pieces.push_back({.silence = samples, .samples = {}, .start = 0});
}

size_t PendingFrames::Take(std::span<float> to, size_t most) {
    size_t done = 0;
    while (done < to.size() && done < most && !m_pieces.empty()) {
        Piece& piece = m_pieces.front();
        const size_t room = std::min(to.size(), most) - done;
        if (piece.silence > 0) {
            const size_t count = std::min(room, piece.silence);
            std::fill_n(to.begin() + static_cast<std::ptrdiff_t>(done), count, 0.0f);
            piece.silence -= count;
            done += count;
        } else if (piece.start < piece.samples.size()) {
            const size_t count = std::min(room, piece.samples.size() - piece.start);
            std::copy_n(piece.samples.begin() + static_cast<std::ptrdiff_t>(piece.start), count,
                        to.begin() + static_cast<std::ptrdiff_t>(done));
            piece.start += count;
            done += count;
        } else {
            m_pieces.pop_front();
        }
    }
    m_nSize -= done;
    return done;
}

void PendingFrames::DropLast(size_t samples) {
    m_nSize -= samples;
    while (samples > 0) {
        Piece& piece = m_pieces.back();
        const size_t fromSamples = std::min(samples, piece.samples.size() - piece.start);
        piece.samples.resize(piece.samples.size() - fromSamples);
        const size_t fromSilence = std::min(samples - fromSamples, piece.silence);
        piece.silence -= fromSilence;
        samples -= fromSamples + fromSilence;
        if (piece.silence == 0 && piece.start == piece.samples.size()) {
            m_pieces.pop_back();
        }
    }
}
