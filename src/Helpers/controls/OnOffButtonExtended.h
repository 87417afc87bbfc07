#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/Buttons.h"
#include "toolkit/MouseMoveAwayHook.h"

/// A switch that can blink while it is on and glow under the mouse.
class COnOffButtonExtended : public VXUI::COnOffButton, public CMouseMoveAwayHook {
public:
    using COnOffButton::COnOffButton;

    void StartBlinking();
    /// Marks the button dirty when its next draw will begin a phase of the blinking.
    void CheckBlink();

    void drawOGL() override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    bool blinking = false;
    bool handCursor = false;
    bool invertDisplay = false;           ///< show the opposite state
    VXUI::Ref<VXUI::CBitmap> glowBitmap;  ///< drawn beneath the button
    CPoint glowOffset{-2, -2};
    float glowFadeSeconds = 0.5f;

private:
    bool IsBlinkDue(uint32_t now) const;
    void AdvanceBlink(uint32_t now);
    void DrawGlow(uint32_t now);

    std::optional<uint32_t> nextBlinkToggle;  ///< nothing: at the next draw
    bool blinkPhaseOn = true;
    bool hovering = false;
    std::optional<uint32_t> glowFadeStart;  ///< the last tick under the mouse, until the glow has faded
};

/// A switch that reports the mouse moving over it.
class COnOffHoverButton : public VXUI::COnOffButton {
public:
    using HoverCallback = void (*)(COnOffHoverButton* button, VXUI::CControlListener* listener,
                                   VXUI::CDrawContext* context, CPoint& where, long buttons);

    using COnOffButton::COnOffButton;

    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

    HoverCallback m_pHoverCallback = nullptr;
};
