#include "Helpers/controls/OnOffButtonExtended.h"

#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

using namespace VXUI;

namespace {

constexpr uint32_t kBlinkOnMs = 1700;
constexpr uint32_t kBlinkOffMs = 300;
constexpr float kMsPerSecond = 1000.0f;

}  // namespace

void COnOffButtonExtended::StartBlinking() {
    blinking = true;
    nextBlinkToggle.reset();
}

bool COnOffButtonExtended::IsBlinkDue(uint32_t now) const {
    return !nextBlinkToggle || static_cast<int32_t>(now - *nextBlinkToggle) > 0;
}

void COnOffButtonExtended::CheckBlink() {
    if (IsBlinkDue(platform::TickCount())) {
        setDirty(true);
    }
}

void COnOffButtonExtended::AdvanceBlink(uint32_t now) {
    if (IsBlinkDue(now)) {
        blinkPhaseOn = !blinkPhaseOn;
        nextBlinkToggle = now + (blinkPhaseOn ? kBlinkOnMs : kBlinkOffMs);
    }
}

void COnOffButtonExtended::drawOGL() {
    const uint32_t now = platform::TickCount();
    AdvanceBlink(now);
    if (background == nullptr) {
        return;
    }
    DrawGlow(now);
    const bool on = (value != 0.0f) != invertDisplay;
    drawBackgroundHalf(on && (blinkPhaseOn || !blinking));
}

void COnOffButtonExtended::DrawGlow(uint32_t now) {
    if (hovering) {
        glowFadeStart = now;
    }
    if (glowBitmap == nullptr || !glowFadeStart) {
        return;
    }
    const float alpha = 1.0f - static_cast<float>(now - *glowFadeStart) / kMsPerSecond / glowFadeSeconds;
    if (alpha > 0.0f) {
        const CPoint corner = size.topLeft() + glowOffset;
        glowBitmap->drawOGL(corner.h, corner.v, CBitmap::kAllRows, 0, alpha);
    } else {
        glowFadeStart.reset();
    }
}

void COnOffButtonExtended::mouseMove(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) {
    if (handCursor) {
        HookMouseMove(this, CursorKind::Hand, true);
    }
    MakeCurrentHook();
    hovering = true;
    glowFadeStart = platform::TickCount();
}

void COnOffButtonExtended::MouseMovedAway(CDrawContext* /*context*/) {
    if (handCursor) {
        SetViewCursor(this, CursorKind::Default);
    }
    hovering = false;
}

void COnOffHoverButton::mouseMove(CDrawContext* context, CPoint& where, long buttons) {
    if (m_pHoverCallback != nullptr) {
        m_pHoverCallback(this, listener, context, where, buttons);
    }
}
