#include "toolkit/SplashScreen.h"

#include "Helpers/base/SourceStamp.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {

CSplashScreenView::CSplashScreenView(const CRect& toDisplay, CSplashScreen* splashScreen)
    : CView(toDisplay), m_pSplashScreen(splashScreen) {
    transparency = splashScreen->getTransparency();
    background = splashScreen->getBackground();
}

void CSplashScreenView::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    const Ref<CSplashScreen> splashScreen = m_pSplashScreen.get();
    if (splashScreen == nullptr || (ResolveButtons(context, buttons) & kLeftButton) == 0) {
        return;
    }
    splashScreen->unSplash();
    splashScreen->takeDownView();
}

CSplashScreen::CSplashScreen(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                             CBitmap* bitmap, const CRect& toDisplay, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      m_toDisplay(toDisplay),
      m_offset(bitmapOffset) {}

void CSplashScreen::setBitmapTransparency(uint8_t alpha) {
    m_nBitmapAlpha = alpha;
    setTransparency(alpha != kOpaque);
}

bool CSplashScreen::hitTest(const CPoint& where, long buttons) const {
    return hasLeftButton(buttons) && CControl::hitTest(where, buttons);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    buttons = clickButtons(context, buttons);
    if (listenerTakesClick(context, buttons) || !hasLeftButton(buttons)) {
        return;
    }
    value = toggledValue();
    if (value == 0.0f) {
        return;
    }
    m_pView = MakeRef<CSplashScreenView>(m_toDisplay, this);
    if (getFrame() != nullptr && getFrame()->setModalView(m_pView)) {
        notifyListener();
    }
    setDirty(true);
}

void CSplashScreen::unSplash() {
    if (value != 0.0f) {
        value = 0.0f;
        notifyListener();
    }
}

void CSplashScreen::takeDownView() {
    CFrame* frame = getFrame();
    if (m_pView != nullptr && frame != nullptr && frame->getModalView() == m_pView) {
        frame->setDirty(true);
        frame->setModalView(nullptr);
    }
    m_pView = nullptr;
}

bool CSplashScreen::removed(CView* parent) {
    takeDownView();
    return CControl::removed(parent);
}

bool CSplashScreen::isTypeOf(std::string_view name) const {
    return name == "CSplashScreen" || CControl::isTypeOf(name);
}

}  // namespace VXUI
