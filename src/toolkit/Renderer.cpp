#include "toolkit/Renderer.h"

#include <algorithm>
#include <array>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

void DrawVertices(GLenum mode, std::span<const CPoint> points, const CColor& colour) {
    glSetColor(colour);
    const ScopedPrimitive primitive(mode);
    for (const CPoint& point : points) {
        glVertex2i(point.h, point.v);
    }
}

}  // namespace

void glSetColor(const CColor& colour) {
    glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
}

void glRect(const CRect& rect) {
    glRecti(rect.left, rect.top, rect.right, rect.bottom);
}

void glFillRect(const CRect& rect, const CColor& colour) {
    glSetColor(colour);
    glRect(rect);
}

void glPolyline(std::span<const CPoint> points, const CColor& colour) {
    DrawVertices(GL_LINE_STRIP, points, colour);
}

void glPolylineColored(std::span<const CPoint> points, std::span<const CColor> colours) {
    const ScopedPrimitive strip(GL_LINE_STRIP);
    for (size_t i = 0; i < std::min(points.size(), colours.size()); ++i) {
        glSetColor(colours[i]);
        glVertex2i(points[i].h, points[i].v);
    }
}

void glPoints(std::span<const CPoint> points, const CColor& colour) {
    DrawVertices(GL_POINTS, points, colour);
}

void glTexturedRect(const CRect& rect, float maxS, float maxT, float minS, float minT) {
    const ScopedPrimitive quad(GL_QUADS);
    glTexCoord2f(minS, minT);
    glVertex2i(rect.left, rect.bottom);
    glTexCoord2f(minS, maxT);
    glVertex2i(rect.left, rect.top);
    glTexCoord2f(maxS, maxT);
    glVertex2i(rect.right, rect.top);
    glTexCoord2f(maxS, minT);
    glVertex2i(rect.right, rect.bottom);
}

void glPixelRect(const CRect& rect, const BgraPixel* pixels, int rowLength) {
    constexpr std::array<GLenum, 4> kScales{GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
    std::array<GLfloat, kScales.size()> tint{};
    glGetFloatv(GL_CURRENT_COLOR, tint.data());

    const ScopedAttributes saved(GL_PIXEL_MODE_BIT);
    for (size_t i = 0; i < kScales.size(); ++i) {
        glPixelTransferf(kScales[i], tint[i]);
    }
    glMoveRasterTo({rect.left, rect.bottom});
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glDrawPixels(rect.width(), rect.height(), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void glMoveRasterTo(CPoint point) {
    GLfloat matrix[4][4] = {};  // by columns
    glGetFloatv(GL_MODELVIEW_MATRIX, &matrix[0][0]);
    const auto inWindow = [&](int axis) {
        return matrix[0][axis] * static_cast<float>(point.h) + matrix[1][axis] * static_cast<float>(point.v) +
               matrix[3][axis];
    };

    // Start from the window's corner, which is never clipped; an empty bitmap then moves the position freely.
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glPopMatrix();
    glBitmap(0, 0, 0.0f, 0.0f, inWindow(0), -inWindow(1), nullptr);
}

}  // namespace VXUI
