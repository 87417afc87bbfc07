#include "Helpers/controls/InvisibleButton.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

using namespace VXUI;

CInvisibleButton::CInvisibleButton(const CRect& viewSize, CControlListener* controlListener, bool showHand)
    : CControl(viewSize, controlListener, 0, nullptr), handCursor(showHand) {}

void CInvisibleButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    toggleOnLeftClick(context, buttons);
}

void CInvisibleButton::mouseMove(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {
    if (handCursor) {
        HookMouseMove(this, CursorKind::Hand, true);
    }
}

void CInvisibleButton::MouseMovedAway(CDrawContext* /*context*/) {
    if (handCursor) {
        HookMouseMove(this, CursorKind::Default, true);
    }
}
