#include "Helpers/editor/OwnerDrawControl.h"

#include "Helpers/base/ScopedValue.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

constexpr long kNoTag = -1;
constexpr uint32_t kIdleIntervalMs = 20;

}  // namespace

COwnerDrawControl::COwnerDrawControl(const CRect& viewSize, DrawFunction draw, FlipEditor* editor,
                                     VXUI::CControlListener* controlListener)
    : CControl(viewSize, controlListener, kNoTag, nullptr), m_pDrawFunction(draw), m_pEditor(editor) {}

COwnerDrawControl::~COwnerDrawControl() {
    const VXUI::ScopedLock lock(&m_lock);
    m_pDrawFunction = nullptr;
}

void COwnerDrawControl::doIdleStuff() {
    const uint32_t now = platform::TickCount();
    if (m_bInIdle || now - m_nLastIdleTick < kIdleIntervalMs) {
        return;
    }
    m_nLastIdleTick = now;
    const VXUI::Ref<CView> alive(this);  // the tick may remove this view
    const ScopedValue inIdle(m_bInIdle, true);
    CControl::doIdleStuff();
}

CLayeredOwnerDrawControl::CLayeredOwnerDrawControl(const CRect& viewSize, FlipEditor* editor,
                                                   VXUI::CControlListener* controlListener)
    : COwnerDrawControl(viewSize, CLayered_OwnerDraw, editor, controlListener), m_drawRect(viewSize) {}

void CLayeredOwnerDrawControl::SetBackgroundColour(uint8_t red, uint8_t green, uint8_t blue) {
    m_backgroundColour = {red, green, blue};
    m_bRedrawBackground = true;
}

void CLayeredOwnerDrawControl::ClearBackground(VXUI::CDrawContext* /*context*/, uint8_t red, uint8_t green,
                                               uint8_t blue) {
    m_backgroundColour = {red, green, blue};
    VXUI::glFillRect(m_drawRect, m_backgroundColour);
}

void CLayeredOwnerDrawControl::DoOwnerDraw(const CRect& area, VXUI::CDrawContext* /*context*/) {
    m_drawRect = area;
    FillInEffectFromEditor();
}

void CLayeredOwnerDrawControl::FillInEffectFromEditor() {
    m_pEffect = m_pEditor != nullptr ? m_pEditor->GetVXEffect() : nullptr;
}

VXEffect* CLayeredOwnerDrawControl::GetEffect() {
    if (m_pEffect == nullptr) {
        FillInEffectFromEditor();
    }
    return m_pEffect;
}

void CLayered_OwnerDraw(const CRect& area, COwnerDrawControl* control, VXUI::CDrawContext* context) {
    if (auto* layered = dynamic_cast<CLayeredOwnerDrawControl*>(control)) {
        layered->DoOwnerDraw(area, context);
    }
}
