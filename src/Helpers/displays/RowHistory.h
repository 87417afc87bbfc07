#pragma once

#include <span>
#include <vector>

#include "Helpers/base/Color.h"
#include "Helpers/base/Geometry.h"
#include "toolkit/Texture.h"

/// A picture that scrolls down as rows arrive at its top. New rows wait in a small cache, so that several
/// cost only one scroll.
class RowHistory {
public:
    static constexpr int kCacheRows = 10;

    RowHistory(int width, int height);

    int CachedCount() const { return m_nCached; }
    bool IsCacheFull() const { return m_nCached == kCacheRows; }
    /// Empty for a line that the cache does not have.
    std::span<CColor> CachedRow(int line);
    /// Counts the row `CachedCount` as filled.
    void CommitRow();
    void DropCachedRows() { m_nCached = 0; }
    /// Scrolls the cached rows into the picture, which empties the cache.
    void ScrollIn();

    /// Leaves the cache alone.
    void ClearPicture();
    /// Only the rows that have arrived, and at most `width` of their columns.
    void Draw(CPoint topLeft, int width) const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<CColor> m_cache;
    int m_nCached = 0;
    std::vector<VXUI::BgraPixel> m_picture;  ///< the oldest row first, as OpenGL takes it
};
