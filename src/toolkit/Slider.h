#pragma once

#include "toolkit/Control.h"

namespace VXUI {

/// A handle that travels in a straight line, over an optional background, for values from 0 to 1.
class CSlider : public CControl {
public:
    // Style bits: one direction, and one side for the minimum.
    static constexpr long kHorizontal = 1;
    static constexpr long kVertical = 2;
    static constexpr long kMinAtLeft = 8;
    static constexpr long kMinAtRight = 16;
    static constexpr long kMinAtTop = 32;
    static constexpr long kMinAtBottom = 64;

    /// The handle travels `maxPosition - minPosition` pixels.
    CSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag, int minPosition,
            int maxPosition, CBitmap* handle, CBitmap* bitmap, const CPoint& bitmapOffset, long sliderStyle);
    /// The handle stays within `trackLength` pixels from `handleOrigin`.
    CSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag,
            const CPoint& handleOrigin, int trackLength, CBitmap* handle, CBitmap* bitmap,
            const CPoint& bitmapOffset, long sliderStyle);

    /// Only kept: the handle is always drawn with its own alpha.
    virtual void setDrawTransparentHandle(bool transparent) { m_bTransparentHandle = transparent; }
    /// Whether a click beside the handle brings it there.
    virtual void setFreeClick(bool free) { bFreeClick = free; }
    virtual bool getFreeClick() const { return bFreeClick; }
    /// Where the travel starts, from the view's top left corner.
    virtual void setOffsetHandle(const CPoint& origin) { offsetHandle = origin; }
    /// Leaves the travel as it is.
    virtual void setHandle(CBitmap* handle);
    virtual CBitmap* getHandle() const { return m_pHandle; }
    /// How many times slower a drag is with Shift.
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    virtual float getZoomFactor() const { return zoomFactor; }

    void drawOGL() override;
    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    long onKeyDown(KeyCode& key) override { return stepByArrowKey(key); }
    using CControl::onWheel;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    CPoint offset;
    CPoint offsetHandle;
    Ref<CBitmap> m_pHandle;
    long style;
    int widthOfSlider = 1;  ///< the handle's size
    int heightOfSlider = 1;
    int rangeHandle;  ///< the travel in pixels
    int minPos = 0;   ///< only kept: the travel starts at `offsetHandle`
    float zoomFactor = 10.0f;
    bool m_bTransparentHandle = true;
    bool bFreeClick = true;

private:
    /// The coordinate in the direction of travel.
    int along(CPoint point) const { return (style & kHorizontal) != 0 ? point.h : point.v; }
    int handleLength() const { return along({widthOfSlider, heightOfSlider}); }
    CRect handleRect() const;
    float valueAt(int handlePosition) const;
    DragStep handleDrag(int grip);
};

/// A slider whose direction is given by its type.
template <long Direction>
class DirectedSlider : public CSlider {
public:
    DirectedSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag, int minPosition,
                   int maxPosition, CBitmap* handle, CBitmap* bitmap, const CPoint& bitmapOffset,
                   long sliderStyle)
        : CSlider(viewSize, controlListener, controlTag, minPosition, maxPosition, handle, bitmap,
                  bitmapOffset, sliderStyle | Direction) {}
    DirectedSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                   const CPoint& handleOrigin, int trackLength, CBitmap* handle, CBitmap* bitmap,
                   const CPoint& bitmapOffset, long sliderStyle)
        : CSlider(viewSize, controlListener, controlTag, handleOrigin, trackLength, handle, bitmap,
                  bitmapOffset, sliderStyle | Direction) {}
};

using CHorizontalSlider = DirectedSlider<CSlider::kHorizontal>;
using CVerticalSlider = DirectedSlider<CSlider::kVertical>;

}  // namespace VXUI
