#include "toolkit/Knob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Helpers/base/SourceStamp.h"
#include "toolkit/AEffGUIEditor.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kLowerLeft = kFullTurn * 5.0f / 8.0f;
constexpr float kThreeQuartersClockwise = -kFullTurn * 3.0f / 4.0f;

/// The length of a linear drag over the whole range.
constexpr float kDragPixels = 200.0f;
constexpr float kHandleMargin = 2.5f;

int InsetFor(const CBitmap& handle) {
    return Truncate(handle.getWidth() * 0.5f + kHandleMargin);
}

}  // namespace

CKnob::CKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap,
             CBitmap* handle, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      offset(bitmapOffset),
      radius(viewSize.width() * 0.5f),
      startAngle(kLowerLeft),
      rangeAngle(kThreeQuartersClockwise) {
    focusWanted = true;
    CKnob::setHandleBitmap(handle);
    computeCoefficients();
}

void CKnob::setStartAngle(float angle) {
    startAngle = angle;
    computeCoefficients();
}

void CKnob::setRangeAngle(float angle) {
    rangeAngle = angle;
    computeCoefficients();
}

void CKnob::computeCoefficients() {
    aCoef = (vmax - vmin) / rangeAngle;
    bCoef = vmin - aCoef * startAngle;
    halfAngle = (kFullTurn - std::abs(rangeAngle)) * 0.5f;
    setDirty(true);
}

void CKnob::valueToPoint(CPoint& point) const {
    const float angle = (value - bCoef) / aCoef;
    const float reach = radius - inset;
    point = {Truncate(radius + std::cos(angle) * reach + 0.5f),
             Truncate(radius - std::sin(angle) * reach + 0.5f)};
}

float CKnob::valueFromPoint(const CPoint& point) const {
    // Measured anticlockwise from the end where the arc begins that way: the maximum of a clockwise knob.
    const bool clockwise = rangeAngle < 0.0f;
    const float firstValue = clockwise ? vmax : vmin;
    const float lastValue = clockwise ? vmin : vmax;
    const float firstAngle = clockwise ? startAngle + rangeAngle : startAngle;

    float turned = std::atan2(radius - point.v, point.h - radius) - firstAngle;
    turned -= kFullTurn * std::floor(turned / kFullTurn);

    const float arc = std::abs(rangeAngle);
    if (turned > arc + halfAngle) {
        return firstValue;
    }
    return turned > arc ? lastValue : firstValue + aCoef * turned;
}

void CKnob::setColorShadowHandle(CColor colour) {
    colorShadowHandle = colour;
    setDirty(true);
}

void CKnob::setColorHandle(CColor colour) {
    colorHandle = colour;
    setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* handle) {
    m_pHandle = handle;
    if (handle != nullptr) {
        inset = InsetFor(*handle);
    }
}

void CKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
    buttons = clickButtons(context, buttons);
    if (!hasLeftButton(buttons) || listenerTakesClick(context, buttons) ||
        checkDefaultValue(context, buttons)) {
        return;
    }
    const bool linearMode =
        getFrame() != nullptr && getFrame()->getKnobMode() == AEffGUIEditor::kLinearKnobMode;
    const bool linear = linearMode != ((buttons & kAlt) != 0);

    if (m_bResizeCursor) {
        SetViewCursor(this, CursorKind::SizeNorthSouth);
    }
    if (getFrame() != nullptr) {
        platform::ActivateWindow(getFrame()->getWindow());
    }
    editByDragging(context, where, buttons, linear ? linearDrag(where, buttons) : circularDrag(where));
    if (m_bResizeCursor) {
        SetViewCursor(this, CursorKind::Default);
    }
}

CControl::DragStep CKnob::linearDrag(CPoint start, long startButtons) {
    const auto valuePerPixel = [this](long buttons) {
        return (vmax - vmin) / (kDragPixels * ((buttons & kShift) != 0 ? zoomFactor : 1.0f));
    };
    return [this, start, valuePerPixel, entryValue = value.load(), slope = valuePerPixel(startButtons)](
               CPoint where, long buttons) mutable {
        const int upAndRight = (start.v - where.v) + (where.h - start.h);
        const int distance = inverse ? -upAndRight : upAndRight;
        // A new slope turns about the present point, so that Shift causes no jump.
        const float newSlope = valuePerPixel(buttons);
        entryValue += distance * (slope - newSlope);
        slope = newSlope;
        value = entryValue + distance * slope;
        bounceValue();
    };
}

CControl::DragStep CKnob::circularDrag(CPoint start) {
    return [this, followed = valueFromPoint(start - size.topLeft())](CPoint where, long /*buttons*/) mutable {
        // A leap of over half the range has crossed the gap: the knob stays at the end that it came to.
        const float halfRange = (vmax - vmin) * 0.5f;
        const float pointed = valueFromPoint(where - size.topLeft());
        if (followed - pointed > halfRange) {
            value = vmax;
        } else if (pointed - followed > halfRange) {
            value = vmin;
        } else {
            value = followed = pointed;
        }
    };
}

bool CKnob::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
    return stepByWheel(context, distance);
}

bool CKnob::isTypeOf(std::string_view name) const {
    return name == "CKnob" || CControl::isTypeOf(name);
}

CAnimKnob::CAnimKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                     CBitmap* filmstrip, const CPoint& bitmapOffset)
    : CAnimKnob(viewSize, controlListener, controlTag,
                filmstrip != nullptr ? filmstrip->getHeight() / std::max(viewSize.height(), 1) : 0,
                viewSize.height(), filmstrip, bitmapOffset) {}

CAnimKnob::CAnimKnob(const CRect& viewSize, CControlListener* controlListener, long controlTag, int frames,
                     int frameHeight, CBitmap* filmstrip, const CPoint& bitmapOffset)
    : CKnob(viewSize, controlListener, controlTag, filmstrip, nullptr, bitmapOffset),
      subPixmaps(frames),
      heightOfOneImage(frameHeight) {
    inset = 0;
}

void CAnimKnob::drawOGL() {
    if (background != nullptr) {
        bounceValue();
        const float shown = m_bInverseBitmap ? 1.0f - value : value.load();
        const int frame = ValueToIndex(Limit(shown, 0.0f, 1.0f), subPixmaps);
        background->drawOGL(size.left, size.top, heightOfOneImage, frame * heightOfOneImage);
    }
    valueToPoint(lastDrawnPoint);
}

bool CAnimKnob::isDirty() const {
    CPoint handle;
    valueToPoint(handle);
    return (dirty || handle != lastDrawnPoint) && CKnob::isDirty();
}

bool CAnimKnob::isTypeOf(std::string_view name) const {
    return name == "CAnimKnob" || CKnob::isTypeOf(name);
}

}  // namespace VXUI
