#pragma once

#include <cstdint>

#include "Helpers/base/Lock.h"
#include "toolkit/Control.h"
#include "toolkit/MouseMoveAwayHook.h"

class FlipEditor;
class VXEffect;

/// The base of controls that draw themselves instead of showing bitmaps. It stands for no parameter (tag -1).
/// A subclass brings its own `drawOGL`.
class COwnerDrawControl : public VXUI::CControl {
public:
    using DrawFunction = void (*)(const CRect& area, COwnerDrawControl* control, VXUI::CDrawContext* context);

    /// Any but `viewSize` may be null.
    COwnerDrawControl(const CRect& viewSize, DrawFunction draw, FlipEditor* editor,
                      VXUI::CControlListener* controlListener);
    ~COwnerDrawControl() override;

    /// Runs the frame's tick at most once in 20 ms, and never from inside itself.
    void doIdleStuff() override;
    /// For what lies over a subclass's contents. Its `drawOGL` calls this.
    virtual void PostDraw(VXUI::CDrawContext* /*context*/) {}

    FlipEditor* GetFlipEditor() const { return m_pEditor; }

protected:
    /// The entry for drawing through a context. The frame's own walk calls `drawOGL` instead.
    DrawFunction m_pDrawFunction;
    FlipEditor* const m_pEditor;
    VXUI::Lock m_lock;

private:
    bool m_bInIdle = false;
    uint32_t m_nLastIdleTick = 0;
};

/// An owner-drawn control with a background colour, a way to its editor's effect, and hover feedback.
class CLayeredOwnerDrawControl : public COwnerDrawControl, public virtual CMouseMoveAwayHook {
public:
    CLayeredOwnerDrawControl(const CRect& viewSize, FlipEditor* editor,
                             VXUI::CControlListener* controlListener);

    /// Draws nothing, but asks for the background to be drawn anew.
    virtual void SetBackgroundColour(uint8_t red, uint8_t green, uint8_t blue);
    /// Takes the colour as the background's and fills the drawing rectangle with it.
    void ClearBackground(VXUI::CDrawContext* context, uint8_t red, uint8_t green, uint8_t blue);

    /// Takes `area` as the drawing rectangle and looks up the effect. It draws nothing itself.
    void DoOwnerDraw(const CRect& area, VXUI::CDrawContext* context);
    void FillInEffectFromEditor();
    /// Asks the editor for as long as there is none; may be null.
    VXEffect* GetEffect();

protected:
    CRect m_drawRect;  ///< the view's rectangle until `DoOwnerDraw` gives another
    VXEffect* m_pEffect = nullptr;
    CColor m_backgroundColour = VXUI::kBlackCColor;
    bool m_bRedrawBackground = true;  ///< a subclass that keeps a drawn background clears it
};

/// The draw function of every `CLayeredOwnerDrawControl`.
void CLayered_OwnerDraw(const CRect& area, COwnerDrawControl* control, VXUI::CDrawContext* context);
