#pragma once

#include <array>
#include <string_view>

#include "Helpers/base/Geometry.h"

class AEffGUIEditor;

// The nine font slots and their measures, which all frames share. Window thread only.

namespace VXUI {

/// Verdana at 9, 11, 14 and 18 pixels, and five slots for fonts whose glyphs an editor cuts from an image.
enum class EOGLFont { Tiny, Small, Medium, Large, Image0, Image1, Image2, Image3, Image4 };
inline constexpr size_t kFontSlotCount = 9;
inline constexpr size_t kTypefaceSlotCount = 4;
inline constexpr int kCharacterCodes = 256;

constexpr size_t SlotOf(EOGLFont font) {
    return static_cast<size_t>(font);
}
constexpr bool IsImageFont(EOGLFont font) {
    return SlotOf(font) >= kTypefaceSlotCount;
}

int glFontHeight(EOGLFont font);
/// In pixels. It needs no current context, but a frame must have been opened.
int glTextWidth(std::string_view text, EOGLFont font);
/// Has the next `glTextWidth` measure `text` in place of its own.
void glOverrideNextTextWidth(std::string_view text);

/// Where a character lies in a glyph image, with rows counted from the image's bottom.
using GlyphSource = const CRect* (*)(char character);

struct FontMeasures {
    int height = 0;
    std::array<int, kCharacterCodes> advances{};
    GlyphSource glyphSource = nullptr;

    int widthOf(std::string_view text) const;
    /// Empty for a character that the glyph image lacks.
    CRect glyphRect(char character) const;
};

/// For the renderer; views ask `glFontHeight` and `glTextWidth`.
FontMeasures& MeasuresOf(EOGLFont font);

/// Sets up an image font: its measures from `source`, its picture from a bitmap of `textureSource`.
void CacheGlyphRects(AEffGUIEditor* editor, EOGLFont font, AEffGUIEditor* textureSource, long bitmapId,
                     GlyphSource source);
/// Clears the editor's glyph textures and bitmaps without releasing them.
void ResetDrawSlots(AEffGUIEditor* editor);

}  // namespace VXUI
