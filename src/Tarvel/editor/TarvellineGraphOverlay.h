#pragma once

#include "Helpers/editor/ControlPointsControl.h"
#include "Tarvel/editor/Fan.h"

class ATarvel;

/// The settings of the two widening stages, drawn on the fan with a handle for each. A stage is an arm, IID
/// to the left and ITD to the right, whose angle is its width, and a band across the fan for its frequency
/// range. The IID focus band lies on the centre line. Every draw reads the effect afresh.
class CTarvellineGraphOverlay final : public CControlPointsControl {
public:
    /// `radialExtent` is the length of the frequency scale in pixels. Without an editor it does nothing.
    CTarvellineGraphOverlay(const CRect& viewSize, FlipEditor* editor, int radialExtent);

private:
    void InitControlPoints() override;
    void drawOGLInner() override;
    void mouseInner(CPoint where) override;

    void PlaceHandles();
    float AngleOf(int point) const;
    float RadiusOf(int point) const;
    bool IsHovered(int firstPoint, int lastPoint) const;

    void DrawArcOverlay(int firstPoint, bool enabled) const;
    void DrawWRBandsOverlay(bool enabled) const;
    /// Fills the ring between two radii, from -`angle` to `angle`.
    void DrawArc(float angle, float innerRadius, float outerRadius, int steps) const;

    ATarvel* const m_pEffect;
    const Fan m_fan;
    unsigned m_nLineTexture = 0;
};
