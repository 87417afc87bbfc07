#include "toolkit/Fonts.h"

#include <optional>
#include <string>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/AEffGUIEditor.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

std::array<FontMeasures, kFontSlotCount> g_measures{
    {{.height = 9}, {.height = 11}, {.height = 14}, {.height = 18}}};
std::optional<std::string> g_widthOverride;

void MeasureGlyphs(FontMeasures& measures, GlyphSource source) {
    measures = {.glyphSource = source};
    for (size_t code = 0; code < measures.advances.size(); ++code) {
        const CRect glyph = measures.glyphRect(static_cast<char>(code));
        measures.advances[code] = glyph.width();
        if (glyph.height() > 0) {
            measures.height = glyph.height();
        }
    }
}

}  // namespace

CRect FontMeasures::glyphRect(char character) const {
    const CRect* glyph = glyphSource != nullptr ? glyphSource(character) : nullptr;
    return glyph != nullptr ? *glyph : CRect{};
}

int FontMeasures::widthOf(std::string_view text) const {
    int width = 0;
    for (const char character : text) {
        width += advances[static_cast<unsigned char>(character)];
    }
    return width;
}

FontMeasures& MeasuresOf(EOGLFont font) {
    return g_measures.at(SlotOf(font));
}

int glFontHeight(EOGLFont font) {
    return MeasuresOf(font).height;
}

int glTextWidth(std::string_view text, EOGLFont font) {
    const std::optional<std::string> replacement = std::exchange(g_widthOverride, std::nullopt);
    return MeasuresOf(font).widthOf(replacement ? *replacement : text);
}

void glOverrideNextTextWidth(std::string_view text) {
    g_widthOverride = text;
}

void CacheGlyphRects(AEffGUIEditor* editor, EOGLFont font, AEffGUIEditor* textureSource, long bitmapId,
                     GlyphSource source) {
    if (FontMeasures& measures = MeasuresOf(font); measures.glyphSource != source) {
        MeasureGlyphs(measures, source);
    }
    if (CBitmap*& bitmap = editor->m_glyphBitmap[SlotOf(font)]; bitmap == nullptr) {
        editor->m_glyphTexture[SlotOf(font)] = textureSource->GetBitmapTexture(bitmapId, &bitmap, false);
    }
}

void ResetDrawSlots(AEffGUIEditor* editor) {
    editor->m_glyphTexture = {};
    editor->m_glyphBitmap = {};
}

}  // namespace VXUI
