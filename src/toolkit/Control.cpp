#include "toolkit/Control.h"

#include <algorithm>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Pointer.h"
#include "toolkit/DragLoop.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr uint32_t kShortestDoubleClickMs = 250;

/// 0 for any key but an arrow.
float ArrowDirection(const KeyCode& key) {
    switch (key.virt) {
        case KeyCode::kUp:
        case KeyCode::kRight: return 1.0f;
        case KeyCode::kDown:
        case KeyCode::kLeft: return -1.0f;
        default: return 0.0f;
    }
}

}  // namespace

CControl::CControl(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap)
    : CView(viewSize),
      listener(controlListener),
      tag(controlTag),
      doubleClickTime(std::max(platform::kDoubleClickMs, kShortestDoubleClickMs)) {
    background = bitmap;
    dirty = true;
}

void CControl::bounceValue() {
    const float current = value;
    const float limited = Limit(current, vmin, vmax);
    if (limited != current) {
        setValue(limited);
    }
}

bool CControl::isDirty() const {
    return oldValue != value || dirty;
}

void CControl::setDirty(bool isDirty) {
    dirty = isDirty;
    const float current = value;
    const float anyOther = current == -1.0f ? 0.0f : -1.0f;
    oldValue = isDirty ? anyOther : current;
}

bool CControl::isTypeOf(std::string_view name) const {
    return name == "CControl" || CView::isTypeOf(name);
}

void CControl::beginEdit() {
    if (CFrame* frame = getFrame()) {
        frame->setFocusView(this);
        frame->beginEdit(tag);
    }
}

void CControl::endEdit() {
    if (CFrame* frame = getFrame()) {
        frame->endEdit(tag);
    }
}

EditBracket::~EditBracket() {
    Guarded([this] { m_control.endEdit(); });
}

bool CControl::canReachListener() const {
    return listener != nullptr && (getFrame() == nullptr || isAttached());
}

void CControl::notifyListener() {
    if (canReachListener()) {
        listener->valueChanged(this);
    }
}

// Not the virtual test: a change too small for a subclass to redraw must still reach the parameter.
void CControl::notifyIfDirty() {
    if (CControl::isDirty()) {
        notifyListener();
    }
}

void CControl::notifyAsEdit() {
    if (canReachListener()) {
        const EditBracket edit(*this);
        notifyListener();
    }
}

long CControl::clickButtons(const CDrawContext* context, long buttons) const {
    return getMouseEnabled() ? ResolveButtons(context, buttons) : 0;
}

bool CControl::listenerTakesClick(CDrawContext* context, long buttons) {
    return (buttons & kAnyModifier) != 0 && canReachListener() &&
           listener->controlModifierClicked(context, this, buttons) != 0;
}

bool CControl::checkDefaultValue(CDrawContext* /*context*/, long buttons) {
    if (buttons != (kLeftButton | kControl)) {
        return false;
    }
    const EditBracket edit(*this);
    setValue(getDefaultValue());
    notifyIfDirty();
    return true;
}

bool CControl::isDoubleClick() {
    const uint32_t now = getFrame() != nullptr ? getFrame()->getTicks() : 0;
    const bool isSecond = lastTicks && now - *lastTicks < doubleClickTime;
    // Without an editor the ticks stand at 0, and no click counts as a first.
    lastTicks = isSecond || now == 0 ? std::nullopt : std::optional(now);
    return isSecond;
}

void CControl::toggleOnLeftClick(const CDrawContext* context, long buttons) {
    if (hasLeftButton(clickButtons(context, buttons))) {
        setValue(toggledValue());
        notifyListener();
    }
}

void CControl::showClickedValue(float clicked) {
    setValue(clicked);
    doIdleStuff();
    // That tick may have refreshed the control from its parameter, which is still the old one.
    setValue(clicked);
}

void CControl::editByDragging(CDrawContext* context, CPoint where, long buttons, const DragStep& step) {
    const EditBracket edit(*this);
    step(where, buttons);
    notifyIfDirty();
    for (DragLoop drag(this, context); drag.next();) {
        if (drag.where() != where || drag.buttons() != buttons) {
            where = drag.where();
            buttons = drag.buttons();
            step(where, buttons);
            notifyIfDirty();
        }
    }
}

float CControl::wheelStep(const CDrawContext* context, float distance) const {
    const bool fine = context != nullptr && (context->getMouseButtons() & kShift) != 0;
    return distance * wheelInc * (fine ? kFineFactor : 1.0f);
}

bool CControl::stepByWheel(const CDrawContext* context, float distance) {
    if (!getMouseEnabled()) {
        return false;
    }
    stepBy(wheelStep(context, distance));
    return true;
}

long CControl::stepByArrowKey(const KeyCode& key) {
    const float direction = ArrowDirection(key);
    if (direction == 0.0f) {
        return kKeyNotHandled;
    }
    const bool fine = (key.modifier & KeyCode::kShift) != 0;
    stepBy(direction * wheelInc * (fine ? kFineFactor : 1.0f));
    return kKeyHandled;
}

void CControl::stepBy(float change) {
    value += change;
    bounceValue();
    if (CControl::isDirty()) {
        notifyAsEdit();
    }
}

void CControl::drawBackgroundBand(int index, int count) const {
    if (background != nullptr) {
        const int rows = background->getHeight() / count;
        background->drawOGL(size.left, size.top, rows, Limit(index, 0, count - 1) * rows);
    }
}

}  // namespace VXUI
