#pragma once

#include "toolkit/Control.h"
#include "toolkit/MouseMoveAwayHook.h"

/// An area that takes clicks as commands: each toggles the value and tells the listener, outside any edit.
class CInvisibleButton : public VXUI::CControl, public CMouseMoveAwayHook {
public:
    CInvisibleButton(const CRect& viewSize, VXUI::CControlListener* controlListener, bool showHand);

    void drawOGL() override {}
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    bool handCursor;
};
