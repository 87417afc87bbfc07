#include "toolkit/Slider.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {

CSlider::CSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag, int minPosition,
                 int maxPosition, CBitmap* handle, CBitmap* bitmap, const CPoint& bitmapOffset,
                 long sliderStyle)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      offset(bitmapOffset),
      style(sliderStyle),
      rangeHandle(maxPosition - minPosition),
      minPos(minPosition - along(viewSize.topLeft())) {
    focusWanted = true;
    CSlider::setHandle(handle);
}

CSlider::CSlider(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                 const CPoint& handleOrigin, int trackLength, CBitmap* handle, CBitmap* bitmap,
                 const CPoint& bitmapOffset, long sliderStyle)
    : CSlider(viewSize, controlListener, controlTag, 0, trackLength, handle, bitmap, bitmapOffset,
              sliderStyle) {
    offsetHandle = handleOrigin;
    rangeHandle -= handleLength();
    minPos = 0;
}

void CSlider::setHandle(CBitmap* handle) {
    m_pHandle = handle;
    widthOfSlider = handle != nullptr ? handle->getWidth() : 1;
    heightOfSlider = handle != nullptr ? handle->getHeight() : 1;
}

CRect CSlider::handleRect() const {
    const float shown = (style & (kMinAtLeft | kMinAtTop)) != 0 ? value.load() : 1.0f - value;
    const int position = Truncate(rangeHandle * shown);
    const CPoint travelled = (style & kHorizontal) != 0 ? CPoint{position, 0} : CPoint{0, position};
    return CRect::At(size.topLeft() + offsetHandle + travelled, widthOfSlider, heightOfSlider);
}

float CSlider::valueAt(int handlePosition) const {
    const int travelled = handlePosition - along(size.topLeft() + offsetHandle);
    const float share = static_cast<float>(travelled) / std::max(rangeHandle, 1);
    return (style & (kMinAtRight | kMinAtBottom)) != 0 ? 1.0f - share : share;
}

void CSlider::drawOGL() {
    bounceValue();
    drawBackgroundBand(0, 1);
    if (m_pHandle != nullptr) {
        const CRect handle = handleRect();
        m_pHandle->drawOGL(handle.left, handle.top);
    }
}

void CSlider::mouse(CDrawContext* context, CPoint& where, long buttons) {
    buttons = clickButtons(context, buttons);
    if (listenerTakesClick(context, buttons) || checkDefaultValue(context, buttons) ||
        !hasLeftButton(buttons)) {
        return;
    }
    if (bFreeClick) {
        editByDragging(context, where, buttons, handleDrag(handleLength() / 2 - 1));
    } else if (const CRect handle = handleRect(); where.isInside(handle)) {
        editByDragging(context, where, buttons, handleDrag(along(where - handle.topLeft())));
    }
}

/// `grip` is how far into the handle the pointer holds it.
CControl::DragStep CSlider::handleDrag(int grip) {
    // With Shift the value covers only a part of the way. What it lags behind stays when Shift is let go.
    return [this, grip, pointed = value.load(), lag = 0.0f](CPoint where, long buttons) mutable {
        const float previous = std::exchange(pointed, valueAt(along(where) - grip));
        if ((buttons & kShift) != 0) {
            lag += (pointed - previous) * (1.0f - 1.0f / zoomFactor);
        }
        value = pointed - lag;
        bounceValue();
    };
}

bool CSlider::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
    return stepByWheel(context, distance);
}

bool CSlider::isTypeOf(std::string_view name) const {
    return name == "CSlider" || CControl::isTypeOf(name);
}

}  // namespace VXUI
