#pragma once

#include <array>
#include <span>

#include "toolkit/Control.h"
#include "toolkit/MouseMoveAwayHook.h"

class FlipEditor;

/// One handle. Lengths are in pixels, positions in the coordinates of the control's rectangle.
struct ControlPoint {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;  ///< radians, clockwise. At 0 the image's bottom row is on top.
    unsigned texture = 0;
    float halfSize = 0.0f;
    float offsetX = 0.0f;  ///< added to the position for drawing and for the mouse
    float offsetY = 0.0f;
    CColor highlightedColour = VXUI::kWhiteCColor;
    CColor normalColour = ScaleColor(VXUI::kWhiteCColor, 0.5f);
    bool visible = true;
    bool clip = false;  ///< drawn only while wholly inside the view
};

/// Draggable points over a graph. It highlights the one nearest the mouse and takes clicks only near a point.
/// What the points mean is up to the subclass.
class CControlPointsControl : public VXUI::CControl, public virtual CMouseMoveAwayHook {
public:
    static constexpr int kMaxPoints = 100;
    static constexpr int kMaxImages = 10;
    static constexpr int kNoPoint = -1;

    /// `editor` may be null.
    CControlPointsControl(const CRect& viewSize, FlipEditor* editor);

    void drawOGL() override;
    bool hitTest(const CPoint& where, long buttons) const override;
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    /// The points in use.
    std::span<ControlPoint> Points() { return std::span(m_points).first(m_nPointCount); }
    std::span<const ControlPoint> Points() const { return std::span(m_points).first(m_nPointCount); }

    int hoveredPoint = kNoPoint;
    int draggedPoint = kNoPoint;
    bool needsInit = true;      ///< `InitControlPoints` runs at the next draw
    bool resetClick = false;    ///< `mouseInner` is running for a Control+click
    bool hitWholeView = false;  ///< clicks anywhere in the view are taken

protected:
    /// For the subclass to copy into the points that show it. The editor's cache owns the bitmap.
    struct PointImage {
        unsigned texture = 0;
        VXUI::CBitmap* bitmap = nullptr;
        float halfSize = 0.0f;
    };

    virtual void InitControlPoints() = 0;
    /// Draws what lies under the points, and may move them. OpenGL's attributes are restored afterwards.
    virtual void drawOGLInner() = 0;
    /// `hoveredPoint` is being dragged to `where`, or reset.
    virtual void mouseInner(CPoint where) = 0;
    virtual void mouseOffPoints(VXUI::CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {}

    /// Limited to `kMaxPoints`.
    void SetPointCount(int count);
    /// The image gets a texture even while textures are disabled. It is empty once the table is full.
    PointImage AddPointBitmap(long resourceId);
    /// Sets a parameter as the user's edit: limited to 0 ... 1, or to its default during a reset click.
    void SetParameterFromDrag(long parameterIndex, float parameterValue);

    void UpdateHover(CPoint where);
    void DrawPoint(const ControlPoint& point, bool highlighted) const;

    FlipEditor* const m_pEditor;

private:
    int PointNear(CPoint where) const;
    void Drag(VXUI::CDrawContext* context);
    void MovePoint(CPoint where);

    std::array<PointImage, kMaxImages> m_images{};
    int m_nImageCount = 0;
    std::array<ControlPoint, kMaxPoints> m_points{};
    int m_nPointCount = 0;
};
