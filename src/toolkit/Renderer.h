#pragma once

#include <span>
#include <string_view>

#include "Helpers/base/Color.h"
#include "Helpers/base/Geometry.h"
#include "toolkit/Fonts.h"
#include "toolkit/GlScopes.h"
#include "toolkit/Texture.h"

class AEffGUIEditor;

// Drawing operations for a view's `drawOGL`: in pixels, from the top left, y downwards. Blending is on.

namespace VXUI {

class CView;

enum class CHoriTxtAlign { Left, Center, Right };

void glSetColor(const CColor& colour);
/// Filled, in the current colour.
void glRect(const CRect& rect);
void glFillRect(const CRect& rect, const CColor& colour);
void glPolyline(std::span<const CPoint> points, const CColor& colour);
/// One colour for each point.
void glPolylineColored(std::span<const CPoint> points, std::span<const CColor> colours);
void glPoints(std::span<const CPoint> points, const CColor& colour);
/// Stretches the bound texture, from (minS, minT) at the bottom left to (maxS, maxT), over `rect`.
void glTexturedRect(const CRect& rect, float maxS, float maxT, float minS = 0.0f, float minT = 0.0f);
/// Fills `rect` from rows that lie `rowLength` pixels apart, bottom row first. Like a texture they are
/// tinted by the current colour.
void glPixelRect(const CRect& rect, const BgraPixel* pixels, int rowLength);
/// Sets the raster position. Unlike `glRasterPos` it also works for a point outside the window.
void glMoveRasterTo(CPoint point);

/// Draws at the raster position in the print font. At most 1023 characters.
[[gnu::format(printf, 1, 2)]] void glPrint(const char* format, ...);

/// One line in the current colour, centred vertically and not clipped. Only image fonts need the editor.
void glDrawTextInRect(AEffGUIEditor* editor, const CRect& rect, std::string_view text, CHoriTxtAlign align,
                      EOGLFont font);
void glDrawTextInRectColored(AEffGUIEditor* editor, const CRect& rect, std::string_view text,
                             const CColor& colour, CHoriTxtAlign align, EOGLFont font);
/// Draws nothing for a view without a frame.
void glDrawViewText(const CView* view, const CRect& rect, std::string_view text, const CColor& colour,
                    CHoriTxtAlign align, EOGLFont font);
/// In the small font, with a blinking selection; equal positions give a caret.
void glDrawTextWithCaret(AEffGUIEditor* editor, const CRect& rect, std::string_view text,
                         const CColor& colour, CHoriTxtAlign align, size_t selectionStart,
                         size_t selectionEnd);

}  // namespace VXUI
