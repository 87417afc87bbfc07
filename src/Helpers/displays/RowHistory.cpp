#include "Helpers/displays/RowHistory.h"

#include <algorithm>
#include <iterator>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

RowHistory::RowHistory(int width, int height)
    : m_nWidth(std::max(width, 1)), m_nHeight(std::max(height, 0)), m_cache(kCacheRows * m_nWidth) {
    m_picture.reserve((m_nHeight + kCacheRows) * m_nWidth);
}

std::span<CColor> RowHistory::CachedRow(int line) {
    return line >= 0 && line < kCacheRows ? std::span(m_cache).subspan(line * m_nWidth, m_nWidth)
                                          : std::span<CColor>();
}

void RowHistory::CommitRow() {
    m_nCached = std::min(m_nCached + 1, kCacheRows);
}

void RowHistory::ScrollIn() {
    for (const CColor& colour : std::span(m_cache).first(m_nCached * m_nWidth)) {
        m_picture.push_back({colour.blue, colour.green, colour.red, colour.alpha});
    }
    m_nCached = 0;
    if (const ptrdiff_t excess = std::ssize(m_picture) - m_nHeight * m_nWidth; excess > 0) {
        m_picture.erase(m_picture.begin(), m_picture.begin() + excess);
    }
}

void RowHistory::ClearPicture() {
    m_picture.clear();
}

void RowHistory::Draw(CPoint topLeft, int width) const {
    const CRect area =
        CRect::At(topLeft, std::min(width, m_nWidth), static_cast<int>(m_picture.size()) / m_nWidth);
    if (!area.isEmpty()) {
        VXUI::glSetColor(VXUI::kWhiteCColor);
        VXUI::glPixelRect(area, m_picture.data(), m_nWidth);
    }
}
