#include "host/readers/MpegBytes.h"

#include <algorithm>

namespace {

/// The input is read on in pieces of this size.
constexpr size_t kPieceBytes = size_t{1} << 16;

}  // namespace

std::span<const uint8_t> MpegBytes::At(uint64_t offset, size_t count) {
    if (offset < m_nKeptStart) {
        return {};
    }
    while (!m_bEnded && m_nKeptStart + m_kept.size() < offset + count) {
        if (m_nKeptStart + m_kept.size() < offset) {
            // Skipped, such as a tag: none of it is kept.
            m_nKeptStart += m_kept.size();
            m_kept.clear();
        }
        const size_t start = m_kept.size();
        m_kept.resize(start + kPieceBytes);
        const size_t got = m_stream.Read(std::span(m_kept).subspan(start));
        m_kept.resize(start + got);
        m_bEnded = got < kPieceBytes;
    }
    const uint64_t from = std::min<uint64_t>(offset - m_nKeptStart, m_kept.size());
    return std::span<const uint8_t>(m_kept).subspan(from).first(
        std::min<uint64_t>(count, m_kept.size() - from));
}

void MpegBytes::Release(uint64_t offset) {
    if (offset <= m_nKeptStart) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(std::min<uint64_t>(offset - m_nKeptStart, m_kept.size()));
    // Erased once half of it can go, so that letting go a frame at a time costs a copy of each byte at most.
    if (2 * count >= std::ssize(m_kept)) {
        m_kept.erase(m_kept.begin(), m_kept.begin() + count);
        m_nKeptStart += static_cast<uint64_t>(count);
    }
}
