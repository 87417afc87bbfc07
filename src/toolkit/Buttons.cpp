#include "toolkit/Buttons.h"

#include "Helpers/base/SourceStamp.h"
#include "toolkit/DragLoop.h"

VX_SOURCE_STAMP();

namespace VXUI {

COnOffButton::COnOffButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                           CBitmap* bitmap, long buttonStyle)
    : CControl(viewSize, controlListener, controlTag, bitmap), style(buttonStyle) {}

void COnOffButton::drawOGL() {
    drawBackgroundHalf(value != 0.0f);
}

void COnOffButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    buttons = clickButtons(context, buttons);
    if (!hasLeftButton(buttons) || listenerTakesClick(context, buttons)) {
        return;
    }
    const float clicked = Truncate(value) != 0 ? 0.0f : 1.0f;
    if (style == kNotifyBeforeDrawing) {
        value = clicked;
        notifyAsEdit();
        doIdleStuff();
        return;
    }
    showClickedValue(clicked);
    if (style == kNotifyAfterDrawing) {
        notifyAsEdit();
    }
}

bool COnOffButton::isTypeOf(std::string_view name) const {
    return name == "COnOffButton" || CControl::isTypeOf(name);
}

CKickButton::CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                         CBitmap* bitmap, const CPoint& bitmapOffset)
    : CKickButton(viewSize, controlListener, controlTag, viewSize.height(), bitmap, bitmapOffset) {}

CKickButton::CKickButton(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                         int imageHeight, CBitmap* bitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      offset(bitmapOffset),
      heightOfOneImage(imageHeight) {}

void CKickButton::drawOGL() {
    drawBackgroundHalf(value != 0.0f);
}

void CKickButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    buttons = clickButtons(context, buttons);
    if (listenerTakesClick(context, buttons) || !hasLeftButton(buttons)) {
        return;
    }
    const EditBracket edit(*this);
    followPress(context);
    value = 0.0f;
    notifyListener();
}

void CKickButton::followPress(CDrawContext* context) {
    const float released = value;
    const float pressed = toggledValue();
    DragLoop drag(this, context);
    const auto isHeld = [&drag] { return drag.next() && drag.buttons() == kLeftButton; };

    if (!isHeld()) {  // a click with a modifier, or one that is over already
        value = pressed;
        notifyListener();
        return;
    }
    // Not by `isDirty`: a press is a command, which a redraw for another reason must not repeat.
    float reported = released;
    do {
        const float current = drag.where().isInside(size) ? pressed : released;
        value = current;
        if (std::exchange(reported, current) != current) {
            notifyListener();
        }
    } while (isHeld());
}

bool CKickButton::isTypeOf(std::string_view name) const {
    return name == "CKickButton" || CControl::isTypeOf(name);
}

}  // namespace VXUI
