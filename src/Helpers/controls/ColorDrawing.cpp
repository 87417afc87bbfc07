#include "Helpers/controls/ColorDrawing.h"

#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace {

/// Walks a bar of `length` pixels and fills each run of one colour at once; `place` gives a run's rectangle.
template <class Place>
void FillRuns(int length, Palette palette, float from, float to, Place place) {
    if (length <= 0) {
        return;
    }
    const float step = (to - from) / static_cast<float>(length);
    int runStart = 0;
    CColor runColour = GetColorForLevel(from, palette);
    for (int i = 1; i < length; ++i) {
        const CColor colour = GetColorForLevel(from + static_cast<float>(i) * step, palette);
        if (colour != runColour) {
            VXUI::glFillRect(place(runStart, i), runColour);
            runStart = i;
            runColour = colour;
        }
    }
    VXUI::glFillRect(place(runStart, length), runColour);
}

}  // namespace

void DrawSmoothColourBarVert(const CRect& rect, Palette palette, float from, float to) {
    FillRuns(rect.height(), palette, from, to, [&](int start, int end) {
        return CRect{rect.left, rect.bottom - end, rect.right, rect.bottom - start};
    });
}

void DrawSmoothColourBarHoriz(const CRect& rect, Palette palette, float from, float to) {
    FillRuns(rect.width(), palette, from, to, [&](int start, int end) {
        return CRect{rect.left + start, rect.top, rect.left + end, rect.bottom};
    });
}

void DrawRectOutline(const CRect& rect) {
    VXUI::glRect({rect.left, rect.top, rect.right, rect.top + 1});
    VXUI::glRect({rect.left, rect.bottom - 1, rect.right, rect.bottom});
    VXUI::glRect({rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
    VXUI::glRect({rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
}

void DrawViewTextInRect(const VXUI::CView* view, const CRect& rect, std::string_view text,
                        VXUI::CHoriTxtAlign align, VXUI::EOGLFont font) {
    if (const VXUI::CFrame* frame = view->getFrame()) {
        VXUI::glDrawTextInRect(frame->getEditor(), rect, text, align, font);
    }
}
