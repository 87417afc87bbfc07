#pragma once

#include <algorithm>
#include <cstdint>

#include "Helpers/base/Numeric.h"

namespace VXUI {

struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;  ///< 255 is opaque

    friend constexpr bool operator==(const CColor&, const CColor&) = default;
};

/// Opaque white, which controls take to mean "fill nothing".
inline constexpr CColor kBlankCColor{255, 255, 255, 255};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};
inline constexpr CColor kOrangeCColor{255, 128, 64, 255};

}  // namespace VXUI

using VXUI::CColor;

/// Every component, alpha included, times `factor`.
constexpr CColor ScaleColor(const CColor& colour, float factor) {
    const auto scale = [factor](uint8_t c) { return static_cast<uint8_t>(Limit(c * factor, 0.0f, 255.0f)); };
    return {scale(colour.red), scale(colour.green), scale(colour.blue), scale(colour.alpha)};
}

constexpr CColor AddColorSaturated(const CColor& a, const CColor& b) {
    const auto add = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::min(x + y, 255)); };
    return {add(a.red, b.red), add(a.green, b.green), add(a.blue, b.blue), add(a.alpha, b.alpha)};
}
