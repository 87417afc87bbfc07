#pragma once

#include <cstdint>

#include "toolkit/Control.h"

namespace VXUI {

class CSplashScreen;

/// The modal view of a splash screen, which a click on it dismisses.
class CSplashScreenView : public CView {
public:
    CSplashScreenView(const CRect& toDisplay, CSplashScreen* splashScreen);

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;

private:
    Weak<CSplashScreen> m_pSplashScreen;
};

/// A click puts up a modal view until the next click; the value is 1 meanwhile. It has no drawing of its own.
class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& viewSize, CControlListener* controlListener, long controlTag, CBitmap* bitmap,
                  const CRect& toDisplay, const CPoint& bitmapOffset = {});

    /// Returns to 0, and tells the listener when that is a change.
    virtual void unSplash();
    void setBitmapTransparency(uint8_t alpha);

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    bool hitTest(const CPoint& where, long buttons) const override;
    bool removed(CView* parent) override;
    bool isTypeOf(std::string_view name) const override;

protected:
    static constexpr uint8_t kOpaque = 255;

    CRect m_toDisplay;
    CPoint m_offset;
    uint8_t m_nBitmapAlpha = kOpaque;

private:
    friend class CSplashScreenView;

    void takeDownView();

    Ref<CSplashScreenView> m_pView;  ///< the frame does not own its modal view
};

}  // namespace VXUI
