#include "Helpers/displays/ViewCanvas.h"

#include <algorithm>
#include <array>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

ScopedViewCanvas::ScopedViewCanvas(const CRect& area) : m_scissor(GL_SCISSOR_BIT), m_origin(area.topLeft()) {
    // The scissor box is in window pixels from the bottom left; containers may have moved the origin too.
    std::array<GLint, 4> viewport{};
    GLfloat matrix[4][4] = {};  // by columns
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, &matrix[0][0]);
    const auto [left, bottom, width, height] = viewport;
    const CPoint corner{static_cast<int>(matrix[3][0]), static_cast<int>(matrix[3][1])};

    glScissor(left + corner.h, bottom + height - corner.v - area.height(), std::max(area.width(), 0),
              std::max(area.height(), 0));
    glEnable(GL_SCISSOR_TEST);
}
