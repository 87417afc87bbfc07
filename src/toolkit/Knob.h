#pragma once

#include "toolkit/Control.h"

namespace VXUI {

/// A rotary control. A drag turns it in a circle or, in the linear knob mode, as the pointer moves up or to
/// the right; Alt takes the other way. It has no drawing of its own.
class CKnob : public CControl {
public:
    CKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap,
          CBitmap* handle, const CPoint& bitmapOffset = {});

    /// In radians, anticlockwise from three o'clock. Set the angles after the range: they fix its mapping.
    virtual void setStartAngle(float angle);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float angle);
    virtual float getRangeAngle() const { return rangeAngle; }

    /// Where the handle stands, from the view's top left corner.
    virtual void valueToPoint(CPoint& point) const;
    /// The way back. A point in the gap between the two ends gives the nearer end.
    virtual float valueFromPoint(const CPoint& point) const;

    virtual void setInsetValue(int pixels) { inset = pixels; }
    virtual void setColorShadowHandle(CColor colour);
    virtual void setColorHandle(CColor colour);
    virtual void setHandleBitmap(CBitmap* handle);
    /// How many times slower a linear drag is with Shift.
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    virtual float getZoomFactor() const { return zoomFactor; }
    /// Turns a linear drag round.
    virtual void setInverse(bool isInverse) { inverse = isInverse; }

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    long onKeyDown(KeyCode& key) override { return stepByArrowKey(key); }
    using CControl::onWheel;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    CPoint offset;
    CColor colorHandle = kWhiteCColor;
    CColor colorShadowHandle = kGreyCColor;
    Ref<CBitmap> m_pHandle;
    int inset = 3;  ///< from the rim to the handle
    float radius;
    float zoomFactor = 5.0f;
    bool inverse = false;
    bool m_bResizeCursor = false;  ///< show the up-down cursor during a drag

private:
    void computeCoefficients();
    DragStep linearDrag(CPoint start, long startButtons);
    DragStep circularDrag(CPoint start);

    float startAngle;
    float rangeAngle;
    float halfAngle = 0.0f;  ///< half of the gap
    // value = aCoef * angle + bCoef
    float aCoef = 0.0f;
    float bCoef = 0.0f;
};

/// A knob drawn from a filmstrip, whose frames run from value 0 at the top to 1 at the bottom.
class CAnimKnob : public CKnob {
public:
    /// The frames are as high as the view.
    CAnimKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* filmstrip,
              const CPoint& bitmapOffset = {});
    CAnimKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag, int frames,
              int frameHeight, CBitmap* filmstrip, const CPoint& bitmapOffset = {});

    void drawOGL() override;
    /// A change too small to move the handle by a pixel does not count.
    bool isDirty() const override;
    bool isTypeOf(std::string_view name) const override;

protected:
    int subPixmaps;
    int heightOfOneImage;
    bool m_bInverseBitmap = false;  ///< the frames run from 1 to 0

private:
    CPoint lastDrawnPoint;
};

}  // namespace VXUI
