#include "Helpers/editor/ControlPointsControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"
#include "toolkit/DragLoop.h"

VX_SOURCE_STAMP();

namespace {

/// So that points near the edge can still be caught.
constexpr int kMouseMargin = 50;
constexpr float kSquaredReach = 200.0f;
/// Half a square's diagonal for each half of its side.
constexpr float kDiagonal = 1.414f;

}  // namespace

CControlPointsControl::CControlPointsControl(const CRect& viewSize, FlipEditor* editor)
    : CControl(viewSize, editor, kNoParamTag, nullptr), m_pEditor(editor) {
    mouseableArea = viewSize.insetBy(-kMouseMargin);
    CControl::setDirty(true);
}

void CControlPointsControl::SetPointCount(int count) {
    m_nPointCount = Limit(count, 0, kMaxPoints);
}

CControlPointsControl::PointImage CControlPointsControl::AddPointBitmap(long resourceId) {
    if (m_pEditor == nullptr || m_nImageCount == kMaxImages) {
        return {};
    }
    PointImage& image = m_images[m_nImageCount++];
    image.texture = m_pEditor->GetBitmapTexture(resourceId, &image.bitmap, true);
    image.halfSize = image.bitmap != nullptr ? static_cast<float>(image.bitmap->getWidth()) / 2 : 0.0f;
    return image;
}

void CControlPointsControl::SetParameterFromDrag(long parameterIndex, float parameterValue) {
    VXEffect* effect = m_pEditor != nullptr ? m_pEditor->GetVXEffect() : nullptr;
    if (effect == nullptr) {
        return;
    }
    const int id = static_cast<int>(parameterIndex);
    const ScopedValue inGesture(m_pEditor->m_bInGesture, true);
    effect->SetParamAndNotify(id,
                              Limit(resetClick ? effect->GetParamDefault(id) : parameterValue, 0.0f, 1.0f));
}

int CControlPointsControl::PointNear(CPoint where) const {
    int nearest = kNoPoint;
    float nearestDistance = kSquaredReach;
    for (int i = 0; i < m_nPointCount; ++i) {
        const ControlPoint& point = m_points[i];
        const float dx = static_cast<float>(where.h) - (point.x + point.offsetX);
        const float dy = static_cast<float>(where.v) - (point.y + point.offsetY);
        const float distance = dx * dx + dy * dy;
        if (point.visible && distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void CControlPointsControl::UpdateHover(CPoint where) {
    const int nearest = PointNear(where);
    if (nearest != hoveredPoint) {
        hoveredPoint = nearest;
        setDirty(true);
    }
    if (nearest != kNoPoint) {
        MakeCurrentHook();
    }
}

bool CControlPointsControl::hitTest(const CPoint& where, long /*buttons*/) const {
    return where.isInside(mouseableArea) &&
           (PointNear(where) != kNoPoint || (hitWholeView && where.isInside(size)));
}

void CControlPointsControl::mouseMove(VXUI::CDrawContext* /*context*/, CPoint& where, long /*buttons*/) {
    UpdateHover(where);
}

void CControlPointsControl::MouseMovedAway(VXUI::CDrawContext* /*context*/) {
    hoveredPoint = kNoPoint;
    setDirty(true);
}

void CControlPointsControl::mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) {
    UpdateHover(where);
    buttons = clickButtons(context, buttons);
    if (listenerTakesClick(context, buttons) || !hasLeftButton(buttons)) {
        return;
    }
    if (hoveredPoint == kNoPoint) {
        mouseOffPoints(context, where, buttons);
        return;
    }

    const ScopedValue dragged(draggedPoint, hoveredPoint);
    if (checkDefaultValue(context, buttons)) {
        const VXUI::EditBracket edit(*this);  // a point may stand for several parameters
        const ScopedValue resetting(resetClick, true);
        MovePoint(where);
    } else {
        Drag(context);
    }
}

void CControlPointsControl::Drag(VXUI::CDrawContext* context) {
    const VXUI::EditBracket edit(*this);
    VXUI::DragLoop drag(this, context);
    for (std::optional<CPoint> last; drag.next(); last = drag.where()) {
        if (drag.where() != last) {
            MovePoint(drag.where());
        }
    }
    UpdateHover(drag.where());
}

void CControlPointsControl::MovePoint(CPoint where) {
    hoveredPoint = draggedPoint;
    if (m_pEditor != nullptr) {
        const ScopedValue inGesture(m_pEditor->m_bInGesture, true);
        mouseInner(where);
    } else {
        mouseInner(where);
    }
    setDirty(true);
}

void CControlPointsControl::drawOGL() {
    if (std::exchange(needsInit, false)) {
        InitControlPoints();
    }
    const VXUI::ScopedAttributes saved(GL_ALL_ATTRIB_BITS);
    drawOGLInner();

    for (int i = 0; i < m_nPointCount; ++i) {
        if (i != hoveredPoint) {
            DrawPoint(m_points[i], false);
        }
    }
    if (hoveredPoint >= 0 && hoveredPoint < m_nPointCount) {
        DrawPoint(m_points[hoveredPoint], true);
    }
}

void CControlPointsControl::DrawPoint(const ControlPoint& point, bool highlighted) const {
    const float cornerAngle = point.angle + std::numbers::pi_v<float> / 4;
    const float dx = std::cos(cornerAngle) * point.halfSize * kDiagonal;
    const float dy = std::sin(cornerAngle) * point.halfSize * kDiagonal;
    const float x = point.x + point.offsetX;
    const float y = point.y + point.offsetY;
    const bool inside = x - std::abs(dx) >= size.left && x + std::abs(dx) <= size.right &&
                        y - std::abs(dy) >= size.top && y + std::abs(dy) <= size.bottom;
    if (!point.visible || (point.clip && !inside)) {
        return;
    }

    // An image whose sides are no powers of two fills only part of its texture.
    const auto image = std::ranges::find(m_images, point.texture, &PointImage::texture);
    const VXUI::CBitmap* bitmap = image != m_images.end() ? image->bitmap : nullptr;
    const float maxS = bitmap != nullptr ? bitmap->getTextureMaxS() : 1.0f;
    const float maxT = bitmap != nullptr ? bitmap->getTextureMaxT() : 1.0f;

    VXUI::glSetColor(highlighted ? point.highlightedColour : point.normalColour);
    const VXUI::ScopedTexture texture(point.texture);
    const VXUI::ScopedPrimitive quad(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x - dx, y - dy);
    glTexCoord2f(0.0f, maxT);
    glVertex2f(x - dy, y + dx);
    glTexCoord2f(maxS, maxT);
    glVertex2f(x + dx, y + dy);
    glTexCoord2f(maxS, 0.0f);
    glVertex2f(x + dy, y - dx);
}
