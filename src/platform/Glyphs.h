#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// A hinted picture of one character.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;     ///< from the pen to the picture's left edge
    int top = 0;      ///< rows of the picture above the baseline
    int advance = 0;  ///< from this pen position to the next

    /// One bit for each pixel, as `glBitmap` takes them with an unpack alignment of 1: bottom row first, each
    /// row padded to whole bytes, the leftmost pixel in the highest bit. Its origin is (-left, height - top).
    std::vector<uint8_t> bits;
};

inline constexpr int kDefaultFontHeight = 16;

/// The glyphs of the character codes 0 to `count` - 1 in `family`, or in the installed typeface most like it.
/// `pixelHeight` is the height of the em; 0 means `kDefaultFontHeight`. Control codes are blank and have no
/// advance. Empty when the system has no font at all. Needs no display.
std::vector<Glyph> RenderGlyphs(std::string_view family, int pixelHeight, bool bold, int count);

}  // namespace platform
