#include "platform/Glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <string>

namespace platform {
namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using Library = std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>;

constexpr int kFirstPrintable = ' ';
constexpr int kUnitsPerPixel = 64;
constexpr int kBitsPerByte = 8;

Pattern FindFont(const std::string& family, bool bold) {
    const Pattern wish(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wish.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wish.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(wish.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, wish.get(), FcMatchPattern);
    FcDefaultSubstitute(wish.get());
    FcResult result{};
    return {FcFontMatch(nullptr, wish.get(), &result), FcPatternDestroy};
}

// The face belongs to `library`.
FT_Face OpenFace(FT_Library library, const FcPattern* font) {
    FcChar8* file = nullptr;
    if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    return FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) == 0 ? face : nullptr;
}

Glyph Render(FT_Face face, int code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    const FT_GlyphSlotRec& slot = *face->glyph;
    Glyph glyph{.width = static_cast<int>(slot.bitmap.width),
                .height = static_cast<int>(slot.bitmap.rows),
                .left = slot.bitmap_left,
                .top = slot.bitmap_top,
                .advance = static_cast<int>((slot.advance.x + kUnitsPerPixel / 2) / kUnitsPerPixel),
                .bits = {}};
    const int rowBytes = (glyph.width + kBitsPerByte - 1) / kBitsPerByte;
    for (int row = glyph.height - 1; row >= 0; --row) {
        std::copy_n(slot.bitmap.buffer + row * slot.bitmap.pitch, rowBytes, std::back_inserter(glyph.bits));
    }
    return glyph;
}

}  // namespace

std::vector<Glyph> RenderGlyphs(std::string_view family, int pixelHeight, bool bold, int count) {
    FT_Library started = nullptr;
    if (FT_Init_FreeType(&started) != 0) {
        return {};
    }
    const Library library(started, FT_Done_FreeType);
    FT_Face face = OpenFace(library.get(), FindFont(std::string(family), bold).get());
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelHeight > 0 ? pixelHeight : kDefaultFontHeight) != 0) {
        return {};
    }
    std::vector<Glyph> glyphs(count);
    for (int code = kFirstPrintable; code < count; ++code) {
        glyphs[code] = Render(face, code);
    }
    return glyphs;
}

}  // namespace platform
