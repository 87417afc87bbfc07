#include "toolkit/DragLoop.h"

#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {

DragLoop::DragLoop(CView* view, CDrawContext* context, long heldButtons)
    : m_pView(view), m_pContext(context), m_nHeldButtons(heldButtons) {}

bool DragLoop::next() {
    if (std::exchange(m_bStarted, true)) {
        finishPass();
    }
    m_nPassStart = platform::TickCount();
    if (m_pContext == nullptr || !m_pView->isAttached()) {
        m_nButtons = 0;
        return false;
    }
    m_nButtons = m_pContext->getMouseButtons();
    m_pView->getMouseLocation(m_pContext, m_where);
    return (m_nButtons & m_nHeldButtons) != 0;
}

void DragLoop::finishPass() {
    m_pView->doIdleStuff();
    platform::WaitInModalLoop();
    if (const uint32_t spent = platform::TickCount() - m_nPassStart; spent < kTickMs) {
        platform::SleepMs(kTickMs - spent);
    }
}

}  // namespace VXUI
