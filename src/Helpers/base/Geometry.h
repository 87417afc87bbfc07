#pragma once

#include <algorithm>

namespace VXUI {

struct CRect;

/// A pixel position; v grows downwards.
struct CPoint {
    int h = 0;
    int v = 0;

    /// All four edges count as inside, unlike `CRect::pointInside`.
    constexpr bool isInside(const CRect& rect) const;

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
    friend constexpr CPoint operator+(CPoint a, CPoint b) { return {a.h + b.h, a.v + b.v}; }
    friend constexpr CPoint operator-(CPoint a, CPoint b) { return {a.h - b.h, a.v - b.v}; }
};

/// A rectangle of pixels.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr CRect At(CPoint topLeft, int width, int height) {
        return {topLeft.h, topLeft.v, topLeft.h + width, topLeft.v + height};
    }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr CPoint topLeft() const { return {left, top}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    /// The right and bottom edges are outside.
    constexpr bool pointInside(const CPoint& point) const {
        return point.h >= left && point.h < right && point.v >= top && point.v < bottom;
    }

    constexpr CRect movedBy(CPoint offset) const { return At(topLeft() + offset, width(), height()); }
    /// Smaller by `pixels` on every side; a negative number grows it.
    constexpr CRect insetBy(int pixels) const {
        return {left + pixels, top + pixels, right - pixels, bottom - pixels};
    }

    /// Intersects in place. Rectangles that do not meet leave an empty one, never an inverted one.
    constexpr void bound(const CRect& other) {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
    }

    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

constexpr bool CPoint::isInside(const CRect& rect) const {
    return h >= rect.left && h <= rect.right && v >= rect.top && v <= rect.bottom;
}

}  // namespace VXUI

using VXUI::CPoint;
using VXUI::CRect;

constexpr void OffsetRectByPoint(CRect& result, const CRect& rect, const CPoint& offset) {
    result = rect.movedBy(offset);
}
