#include <algorithm>
#include <array>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/Clock.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/FontLists.h"
#include "toolkit/Renderer.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr EOGLFont kPrintFont = EOGLFont::Large;
constexpr size_t kPrintBufferSize = 1024;
constexpr int kTextLift = 2;  // above the exact centre, for the descenders
constexpr int kCaretWidth = 2;
constexpr uint32_t kCaretBlinkMs = 500;

/// The left end of the baseline.
CPoint PenStart(const CRect& rect, std::string_view text, CHoriTxtAlign align, EOGLFont font) {
    // Measured even where the width is not needed, so that an override never outlasts its text.
    const int spare = rect.width() - glTextWidth(text, font);
    const int indent = align == CHoriTxtAlign::Left ? 0 : align == CHoriTxtAlign::Center ? spare / 2 : spare;
    const int height = glFontHeight(font);
    return {rect.left + indent, rect.top + height + (rect.height() - height) / 2 - kTextLift};
}

void DrawAtRasterPosition(std::string_view text, EOGLFont font) {
    if (const CFrame* frame = CFrame::Current(); frame != nullptr && frame->getFonts() != nullptr) {
        frame->getFonts()->draw(text, font);
    }
}

void DrawTexturedGlyph(const CBitmap& image, const CRect& glyph, const CRect& target) {
    const float sPerPixel = image.getTextureMaxS() / static_cast<float>(image.getWidth());
    const float tPerPixel = image.getTextureMaxT() / static_cast<float>(image.getHeight());
    glTexturedRect(target, glyph.right * sPerPixel, glyph.bottom * tPerPixel, glyph.left * sPerPixel,
                   glyph.top * tPerPixel);
}

/// The glyphs of an image font hang below `pen`.
void DrawImageText(const AEffGUIEditor& editor, CPoint pen, std::string_view text, EOGLFont font) {
    const CBitmap* image = editor.m_glyphBitmap[SlotOf(font)];
    if (image == nullptr || image->getHandle() == nullptr) {
        return;
    }
    const FontMeasures& measures = MeasuresOf(font);
    const unsigned texture = g_bTexturesEnabled ? editor.m_glyphTexture[SlotOf(font)] : 0;
    for (const char character : text) {
        CRect glyph = measures.glyphRect(character);
        const int advance = glyph.width();
        glyph.bound({0, 0, image->getWidth(), image->getHeight()});
        if (texture != 0) {
            const ScopedTexture textured(texture);
            DrawTexturedGlyph(*image, glyph, CRect::At(pen, glyph.width(), measures.height));
        } else if (!glyph.isEmpty()) {
            glPixelRect(CRect::At(pen, glyph.width(), glyph.height()),
                        image->getHandle() + glyph.top * image->getWidth() + glyph.left, image->getWidth());
        }
        pen.h += advance;
    }
}

void DrawText(const AEffGUIEditor* editor, CPoint pen, std::string_view text, EOGLFont font) {
    if (!IsImageFont(font)) {
        glMoveRasterTo(pen);
        DrawAtRasterPosition(text, font);
    } else if (editor != nullptr) {
        DrawImageText(*editor, pen, text, font);
    }
}

}  // namespace

void glPrint(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    std::array<char, kPrintBufferSize> buffer;
    std::va_list arguments;
    va_start(arguments, format);
    const std::string_view text = FormatTextV(buffer, format, arguments);
    va_end(arguments);
    DrawAtRasterPosition(text, kPrintFont);
}

void glDrawTextInRect(AEffGUIEditor* editor, const CRect& rect, std::string_view text, CHoriTxtAlign align,
                      EOGLFont font) {
    if (SlotOf(font) < kFontSlotCount) {
        DrawText(editor, PenStart(rect, text, align, font), text, font);
    }
}

void glDrawTextInRectColored(AEffGUIEditor* editor, const CRect& rect, std::string_view text,
                             const CColor& colour, CHoriTxtAlign align, EOGLFont font) {
    glSetColor(colour);
    glDrawTextInRect(editor, rect, text, align, font);
}

void glDrawViewText(const CView* view, const CRect& rect, std::string_view text, const CColor& colour,
                    CHoriTxtAlign align, EOGLFont font) {
    if (view->getFrame() != nullptr) {
        glDrawTextInRectColored(view->getEditor(), rect, text, colour, align, font);
    }
}

void glDrawTextWithCaret(AEffGUIEditor* editor, const CRect& rect, std::string_view text,
                         const CColor& colour, CHoriTxtAlign align, size_t selectionStart,
                         size_t selectionEnd) {
    constexpr EOGLFont kFont = EOGLFont::Small;
    const CPoint pen = PenStart(rect, text, align, kFont);
    glSetColor(colour);
    DrawText(editor, pen, text, kFont);
    if (platform::TickCount() / kCaretBlinkMs % 2 != 0) {
        return;
    }
    const auto xBefore = [&](size_t position) {
        return pen.h + glTextWidth(text.substr(0, position), kFont);
    };
    CColor translucent = colour;
    translucent.alpha /= 2;
    glFillRect({xBefore(selectionStart), rect.top, xBefore(selectionEnd) + kCaretWidth, rect.bottom},
               translucent);
}

}  // namespace VXUI
