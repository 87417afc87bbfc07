#pragma once

#include <cmath>
#include <numbers>

#include "Helpers/base/Geometry.h"

/// The geometry of the stereo field: the radius is frequency, the angle is stereo position. Angles are
/// radians from the vertical, positive to the right; radii are pixels from the origin.
class Fan {
public:
    struct Point {
        float x;
        float y;
    };

    /// From the centre line to either edge.
    static constexpr float kSpread = std::numbers::pi_v<float> / 3;

    /// The origin is the middle of the bottom edge of `area`, and the rim touches its top. The frequency
    /// scale covers the outer `radialExtent` pixels.
    constexpr Fan(const CRect& area, int radialExtent)
        : m_origin{static_cast<float>(area.left + area.right) / 2, static_cast<float>(area.bottom)},
          m_fInnerRadius(static_cast<float>(area.height() - radialExtent)),
          m_fExtent(static_cast<float>(radialExtent)) {}

    constexpr Point Origin() const { return m_origin; }

    /// A share is a place on the frequency scale: 0 at the inner radius, 1 at the rim.
    constexpr float RadiusAt(float share) const { return m_fInnerRadius + share * m_fExtent; }
    constexpr float ShareAt(float radius) const { return (radius - m_fInnerRadius) / m_fExtent; }

    Point At(float angle, float radius) const {
        return {m_origin.x + std::sin(angle) * radius, m_origin.y - std::cos(angle) * radius};
    }

    float RadiusOf(CPoint where) const { return std::hypot(Across(where), Up(where)); }
    /// 0 for a point that is not above the origin.
    float AngleOf(CPoint where) const { return Up(where) > 0 ? std::atan(Across(where) / Up(where)) : 0; }

private:
    constexpr float Across(CPoint where) const { return static_cast<float>(where.h) - m_origin.x; }
    constexpr float Up(CPoint where) const { return m_origin.y - static_cast<float>(where.v); }

    Point m_origin;
    float m_fInnerRadius;
    float m_fExtent;
};
