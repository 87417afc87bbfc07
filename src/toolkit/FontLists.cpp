#include "toolkit/FontLists.h"

#include <algorithm>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "platform/Glyphs.h"
#include "toolkit/GlScopes.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr std::string_view kTypeface = "Verdana";
constexpr int kGlyphCount = 127;

void CompileGlyph(GLuint list, const platform::Glyph& glyph) {
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.width, glyph.height, static_cast<float>(-glyph.left),
             static_cast<float>(glyph.height - glyph.top), static_cast<float>(glyph.advance), 0.0f,
             glyph.bits.data());
    glEndList();
}

void CacheFontCharacterWidths(FontMeasures& measures, const std::vector<platform::Glyph>& glyphs) {
    std::ranges::transform(glyphs, measures.advances.begin(), &platform::Glyph::advance);
}

}  // namespace

FontLists::FontLists() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t slot = 0; slot < m_listBases.size(); ++slot) {
        FontMeasures& measures = MeasuresOf(static_cast<EOGLFont>(slot));
        const auto glyphs = platform::RenderGlyphs(kTypeface, measures.height, false, kGlyphCount);
        // A list for every byte, so that no text can call one that belongs to someone else.
        m_listBases[slot] = glGenLists(kCharacterCodes);
        for (size_t code = 0; code < glyphs.size(); ++code) {
            CompileGlyph(m_listBases[slot] + code, glyphs[code]);
        }
        CacheFontCharacterWidths(measures, glyphs);
    }
    glPopClientAttrib();
}

void FontLists::deleteLists() {
    for (unsigned& base : m_listBases) {
        glDeleteLists(std::exchange(base, 0), kCharacterCodes);
    }
}

void FontLists::draw(std::string_view text, EOGLFont font) const {
    if (IsImageFont(font)) {
        return;
    }
    const ScopedAttributes saved(GL_LIST_BIT);
    glListBase(m_listBases[SlotOf(font)]);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

}  // namespace VXUI
