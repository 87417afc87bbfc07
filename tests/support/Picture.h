#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Helpers/base/Color.h"
#include "Helpers/base/Geometry.h"

/// Pixels to compare: read back from a window, or made up as an image resource.
struct Picture {
    Picture(int pictureWidth, int pictureHeight, CColor colour = VXUI::kBlackCColor);

    /// Every pixel differs from its neighbours, so that a shift or a blur shows.
    static Picture Pattern(int width, int height, uint8_t alpha = 255);
    /// A filmstrip: one frame of each colour, from the top.
    static Picture Strip(int width, int frameHeight, const std::vector<CColor>& colours);

    CColor At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
    CColor At(CPoint point) const { return At(point.h, point.v); }
    Picture Crop(const CRect& area) const;
    Picture& Fill(const CRect& area, CColor colour);

    int Count(CColor colour) const;
    /// The smallest rectangle round everything that is not `background`; all zeros when nothing is.
    CRect InkBounds(CColor background = VXUI::kBlackCColor) const;
    /// The largest difference of any colour byte from that of a picture of the same size.
    int Distance(const Picture& other) const;

    std::vector<uint8_t> EncodePng() const;
    void SavePng(const std::string& path) const;

    bool operator==(const Picture&) const = default;

    int width;
    int height;
    std::vector<CColor> pixels;  ///< top row first
};

// For GoogleTest's messages.
void PrintTo(const Picture& picture, std::ostream* out);
namespace VXUI {
void PrintTo(const CColor& colour, std::ostream* out);
void PrintTo(const CPoint& point, std::ostream* out);
void PrintTo(const CRect& rect, std::ostream* out);
}  // namespace VXUI
