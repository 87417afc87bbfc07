#pragma once

#include <string_view>

#include "Helpers/base/ColorTables.h"
#include "toolkit/Renderer.h"

// Drawing operations that the analysis displays and the colour pickers share.

/// Fills `rect` with the palette's colours from the level `from` at the bottom to `to` at the top.
void DrawSmoothColourBarVert(const CRect& rect, Palette palette, float from, float to);
/// The same from left to right.
void DrawSmoothColourBarHoriz(const CRect& rect, Palette palette, float from, float to);

/// A frame of one pixel inside `rect`, in the current colour.
void DrawRectOutline(const CRect& rect);

/// In the current colour. Draws nothing for a view without a frame.
void DrawViewTextInRect(const VXUI::CView* view, const CRect& rect, std::string_view text,
                        VXUI::CHoriTxtAlign align, VXUI::EOGLFont font);
